#include "core/ExitWriteBack.h"

namespace {

constexpr int kMaxWriteBacks = 16;
// Plain storage: needs no construction and is never destroyed, so it can be
// used at any point of start-up and exit.
WriteBackFunction g_writeBacks[kMaxWriteBacks];
int g_writeBackCount = 0;

}  // namespace

bool RegisterWriteBack(WriteBackFunction function) {
    if (!function) return false;
    for (int i = 0; i < g_writeBackCount; ++i) {
        if (g_writeBacks[i] == function) return true;
    }
    if (g_writeBackCount == kMaxWriteBacks) return false;
    g_writeBacks[g_writeBackCount++] = function;
    return true;
}

void RunWriteBacks() {
    for (int i = 0; i < g_writeBackCount; ++i) g_writeBacks[i]();
}
