// The game program with a watch on its memory, for the soak benchmark
// (bench/soak.sh): at presented frame 1, at frame GP2X_SOAK_START (default
// 1000) and every GP2X_SOAK_EVERY frames (default 10000) it prints its
// resident memory and the upper-memory pages in use on standard error as
//   soak: frame F resident R kB upper P pages
// Otherwise it is the program itself, settings and all.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "core/ProgramEntry.h"
#include "gfx2d/UpperMemory.h"
#include "platform/pc/Presenter.h"

namespace {

long g_start = 1000;
long g_every = 10000;

long ResidentKb() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return -1;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = -1;
    std::fclose(statm);
    return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void Watch(long presented) {
    if (presented != 1 && presented != g_start && presented % g_every != 0) return;
    std::fprintf(stderr, "soak: frame %ld resident %ld kB upper %d pages\n", presented, ResidentKb(),
                 UpperPagesInUse());
}

long Setting(const char* name, long fallback) {
    const char* text = std::getenv(name);
    const long value = text ? std::atol(text) : 0;
    return value > 0 ? value : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    g_start = Setting("GP2X_SOAK_START", g_start);
    g_every = Setting("GP2X_SOAK_EVERY", g_every);
    platform::SetFrameObserver(Watch);
    return RunMain(argc, argv);
}
