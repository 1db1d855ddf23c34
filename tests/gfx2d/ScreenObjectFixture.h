// A screen object opened on the PC board (strict blitter checks), with the
// general name resolver, as engine start-up leaves them; the back buffer
// holds the known pattern of ScreenFixture.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "ImageTestSupport.h"
#include "ScreenFixture.h"
#include "core/Services.h"
#include "files/PathResolver.h"
#include "gfx2d/Colour565.h"
#include "gfx2d/FontCommands.h"
#include "gfx2d/OpenGLRainbows.h"
#include "support/TestSupport.h"

// Sets up a screen object and a name resolver and publishes both through the globals g_screen and
// g_generalResolver, so code that reaches them that way finds them during each test. Alpha mode
// and current font are reset, and the back buffer is refilled with ScreenFixture's pattern.
// TearDown clears the globals before destroying the objects. RGBA helpers let tests compare the
// back buffer against pictures.
class ScreenObjectFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // A fatal failure in the base set-up leaves the fixture half built; returning here skips
        // opening a screen on top of it.
        if (HasFatalFailure()) return;
        screen_ = std::make_unique<OpenGLRainbows>();
        // OpenVideo returns 1 on success; ASSERT_EQ ends SetUp on failure, before any global is
        // made to point at the screen.
        ASSERT_EQ(screen_->OpenVideo(nullptr, kW, kH, 0, 60, 0, 0), 1);
        g_screen = screen_.get();
        resolver_ = std::make_unique<PathResolver>();
        g_generalResolver = resolver_.get();
        g_currentFont = 0;
        g_gp2xScreen.SetAlpha(0);
        // The pattern is written after every other set-up step, so each test starts from
        // ScreenFixture's known pixels.
        FillPattern();
    }

    void TearDown() override {
        // The globals are cleared before the objects they point to are destroyed, so no global is
        // left pointing at a freed object.
        g_generalResolver = nullptr;
        g_screen = nullptr;
        screen_.reset();
        resolver_.reset();
        // The base class is torn down last, the reverse of SetUp's order.
        ScreenFixture::TearDown();
    }

    OpenGLRainbows& Screen() { return *screen_; }

    void FillBack(uint16_t colour) {
        for (int i = 0; i < kW * kH; ++i) Back()[i] = colour;
    }

    // The back buffer, each pixel widened to R, G, B and alpha 255.
    imagetest::RawPicture BackAsRgba() {
        // Four zero bytes per pixel, to be overwritten in R, G, B, A order.
        imagetest::RawPicture p{kW, kH, std::string(static_cast<size_t>(kW) * kH * 4, '\0')};
        for (int i = 0; i < kW * kH; ++i) {
            p.rgba[i * 4] = static_cast<char>(Red565(Back()[i]));
            p.rgba[i * 4 + 1] = static_cast<char>(Green565(Back()[i]));
            p.rgba[i * 4 + 2] = static_cast<char>(Blue565(Back()[i]));
            // 565 pixels carry no alpha, so every pixel is written fully opaque.
            p.rgba[i * 4 + 3] = static_cast<char>(255);
        }
        return p;
    }

    // Compares two pictures, naming the first pixel that differs.
    static ::testing::AssertionResult SamePixels(const imagetest::RawPicture& got,
                                                 const imagetest::RawPicture& want) {
        // Sizes are checked first so the pixel loop never reads past the shorter string.
        if (got.width != want.width || got.height != want.height || got.rgba.size() != want.rgba.size()) {
            return ::testing::AssertionFailure() << "size " << got.width << "x" << got.height << ", expected "
                                                 << want.width << "x" << want.height;
        }
        for (size_t i = 0; i < want.rgba.size(); i += 4) {
            // Compares one whole pixel, four bytes, at a time.
            if (got.rgba.compare(i, 4, want.rgba, i, 4) != 0) {
                // Bytes go through uint8_t so channels print as 0 to 255, not as negative chars.
                auto b = [](const std::string& s, size_t k) { return static_cast<int>(static_cast<uint8_t>(s[k])); };
                // Byte offset divided by 4 gives the pixel index; x is index % width and y is
                // index / width, e.g. byte 1284 at width 320 is pixel 321, at (1, 1).
                const size_t pixel = i / 4;
                return ::testing::AssertionFailure()
                       << "pixel (" << pixel % want.width << ", " << pixel / want.width << ") is " << b(got.rgba, i)
                       << "," << b(got.rgba, i + 1) << "," << b(got.rgba, i + 2) << "," << b(got.rgba, i + 3)
                       << ", expected " << b(want.rgba, i) << "," << b(want.rgba, i + 1) << ","
                       << b(want.rgba, i + 2) << "," << b(want.rgba, i + 3);
            }
        }
        return ::testing::AssertionSuccess();
    }

    testsupport::TempDir dir_;

private:
    std::unique_ptr<OpenGLRainbows> screen_;
    std::unique_ptr<PathResolver> resolver_;
};
