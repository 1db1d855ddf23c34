/*
 * Counts presented frames and hands each frame's pixels to the window, the frame capture and the
 * observer.
 */
#include "platform/pc/Presenter.h"

#include "platform/PhysicalMemory.h"
#include "platform/pc/Board.h"
#include "platform/pc/FrameCapture.h"
#include "platform/pc/ShownFrame.h"
#include "platform/pc/SimSettings.h"
#include "platform/pc/Window.h"

namespace platform {
namespace {

// Two bytes per pixel, the 16-bit pixels read below.
constexpr uint32_t kFrameBytes = kShownWidth * kShownHeight * 2;

long g_presented = 0;
FrameObserver g_frameObserver = nullptr;

}  // namespace

long PresentedFrameCount() { return g_presented; }

void SetFrameObserver(FrameObserver observer) { g_frameObserver = observer; }

void PresentBuffer(uint32_t physAddress) {
    // The count rises before the mapping check, so a buffer outside the memory bank still counts
    // as presented. This keeps InputBoard's frames in step.
    ++g_presented;
    const uint16_t* pixels = reinterpret_cast<const uint16_t*>(PhysMap(physAddress, kFrameBytes));
    if (!pixels) return;
    const SimSettings& settings = GetSimSettings();
    if (settings.video == SimSettings::Video::Window) ShowInWindow(pixels);
    if (ShouldCapture(settings, g_presented)) CaptureFrame(settings.captureDir, g_presented, pixels);
    if (g_frameObserver != nullptr) g_frameObserver(g_presented);
}

}  // namespace platform
