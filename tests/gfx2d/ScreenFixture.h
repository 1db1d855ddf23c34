// An open display on the PC board with strict blitter checks, the back
// buffer filled with a known pattern; closed again after the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx2d/Gp2xScreen.h"
#include "gfx2d/UpperMemory.h"
#include "platform/DeviceCatalogue.h"
#include "platform/PhysicalMemory.h"
#include "platform/pc/SimBlitter.h"
#include "platform/pc/SimSettings.h"

class ScreenFixture : public ::testing::Test {
protected:
    static constexpr int kW = 320;
    static constexpr int kH = 240;

    void SetUp() override {
        setenv("GP2X_SIM_CLOCK", "virtual", 1);
        setenv("GP2X_SIM_VIDEO", "headless", 1);
        unsetenv("GP2X_SIM_CAPTURE");
        platform::ReloadSimSettings();
        platform::SetBlitterStrict(true);
        // A fresh allocator and display for every test.
        ::testing::internal::CaptureStdout();
        g_gp2xScreen.Release();
        CloseUpperMemory();
        g_gp2xScreen.Open(kW, kH, 0);
        openLog = ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(g_gp2xScreen.IsOpen());
        g_gp2xScreen.SetAlpha(0);
        FillPattern();
    }

    // The display and its upper memory go with the test: a display left open
    // outlives the next test's CloseUpperMemory, and the end of the process
    // (a death test's child too) would then free its buffers a second time.
    void TearDown() override {
        ::testing::internal::CaptureStdout();
        g_gp2xScreen.Release();
        CloseUpperMemory();
        ::testing::internal::GetCapturedStdout();
    }

    uint16_t* Back() { return g_gp2xScreen.backBuffer; }

    static uint16_t PatternAt(int i) { return static_cast<uint16_t>(i * 2654435761u >> 7); }

    void FillPattern() {
        for (int i = 0; i < kW * kH; ++i) Back()[i] = PatternAt(i);
    }

    std::vector<uint16_t> Snapshot() { return std::vector<uint16_t>(Back(), Back() + kW * kH); }

    static uint16_t* FrameBuffer(uint32_t phys) {
        return reinterpret_cast<uint16_t*>(platform::PhysMap(phys, platform::kFrameBufferBytes));
    }

    std::string openLog;
};
