// In this test program every blitter operation of the board is checked: a
// write outside a frame buffer or the memory bank, or an unknown operation,
// stops the test with a message.
#include "platform/pc/SimBlitter.h"

namespace {

const bool g_strictBlitter = [] {
    platform::SetBlitterStrict(true);
    return true;
}();

}  // namespace
