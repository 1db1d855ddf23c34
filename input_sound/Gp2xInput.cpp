// Stand-in until the real service lands.
// No buttons are read. With GP2X_SIM_FRAMES = N, VOL+ and VOL- are held from
// the N-th poll on: engine start-up presents one frame before its first
// poll, so a run ends through the exit combination after N presented frames.
#include "input_sound/Gp2xInput.h"

#include <cstring>

#include "platform/SimSettings.h"

namespace {
constexpr uint32_t kVolumeUp = 1u << 16;
constexpr uint32_t kVolumeDown = 1u << 17;
}  // namespace

Gp2xInput::Gp2xInput() = default;

Gp2xInput::~Gp2xInput() { pointerFlag = 1; }

void Gp2xInput::Open(int32_t, void*, int32_t) {
    joystickCount = 1;
    buttonWord = 0;
}

void Gp2xInput::Poll() {
    ++polls_;
    long limit = platform::GetSimSettings().exitAfterFrames;
    buttonWord = (limit >= 0 && polls_ >= limit) ? (kVolumeUp | kVolumeDown) : 0;
}

int Gp2xInput::GetJoystickState(JoystickState& out, int32_t) {
    std::memset(&out, 0, sizeof out);
    for (uint32_t& hat : out.pov) hat = 0xFFFFFFFFu;
    out.buttons[7] = (buttonWord & kVolumeDown) ? 1 : 0;
    out.buttons[8] = (buttonWord & kVolumeUp) ? 1 : 0;
    return 1;
}
