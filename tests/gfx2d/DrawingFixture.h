// A screen object opened on the PC board (strict blitter checks) as the
// drawing commands find it after engine start-up: g_screen set, a general
// name resolver without an archive, the back buffer holding ScreenFixture's
// known pattern. Sprites are made from small synthetic pictures.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ScreenFixture.h"
#include "core/Services.h"
#include "files/PathResolver.h"
#include "gfx2d/Colour565.h"
#include "gfx2d/OpenGLRainbows.h"
#include "gfx2d/RgbaImage.h"
#include "gfx2d/VertexArraySink.h"

// Pixel of a synthetic picture: a 0xBBGGRR colour, or transparent.
constexpr int64_t kClear = -1;

class DrawingFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure()) return;
        ::testing::internal::CaptureStdout();
        screen_ = std::make_unique<OpenGLRainbows>();
        const int opened = screen_->OpenVideo(nullptr, kW, kH, 0, 60, 0, 0);
        ::testing::internal::GetCapturedStdout();
        ASSERT_EQ(opened, 1);
        g_screen = screen_.get();
        resolver_ = std::make_unique<PathResolver>();
        g_generalResolver = resolver_.get();
        g_gp2xScreen.SetAlpha(0);
        FillPattern();
    }

    void TearDown() override {
        g_vertexArraySink = DiscardVertexArray;
        g_generalResolver = nullptr;
        g_screen = nullptr;
        screen_.reset();
        resolver_.reset();
        ScreenFixture::TearDown();
    }

    OpenGLRainbows& Screen() { return *screen_; }

    // A w x h picture whose pixel (x, y) is colour(x, y).
    static RgbaImage Picture(int w, int h, const std::function<int64_t(int, int)>& colour) {
        RgbaImage picture;
        EXPECT_TRUE(picture.Resize(w, h));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int64_t c = colour(x, y);
                uint8_t* p = picture.Pixel(x, y);
                if (c == kClear) continue;  // stays 0, 0, 0, 0
                p[0] = static_cast<uint8_t>(c);
                p[1] = static_cast<uint8_t>(c >> 8);
                p[2] = static_cast<uint8_t>(c >> 16);
                p[3] = 255;
            }
        }
        return picture;
    }

    // Sprite n built from the picture with the sprite key, sized as a
    // loaded sprite is.
    void MakeSprite(int n, int w, int h, const std::function<int64_t(int, int)>& colour) {
        RgbaImage picture = Picture(w, h, colour);
        Screen().FreeSprite(n);
        Screen().sprites[n].FromRgba(picture, Screen().spriteKey, nullptr);
        SpriteInfo& info = Screen().spriteInfo[n];
        info.storedWidth = info.visibleWidth = static_cast<int16_t>(w);
        info.storedHeight = info.visibleHeight = static_cast<int16_t>(h);
    }

    void MakeSolidSprite(int n, int w, int h, int32_t colour) {
        MakeSprite(n, w, h, [colour](int, int) { return colour; });
    }

    uint16_t At(int x, int y) { return Back()[y * kW + x]; }

    // Pixels that differ from a snapshot.
    struct Changes {
        int count = 0;
        int left = kW, top = kH, right = -1, bottom = -1;  // inclusive bounds
    };
    Changes ChangedSince(const std::vector<uint16_t>& before) {
        Changes c;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                if (Back()[y * kW + x] == before[y * kW + x]) continue;
                ++c.count;
                c.left = std::min(c.left, x);
                c.right = std::max(c.right, x);
                c.top = std::min(c.top, y);
                c.bottom = std::max(c.bottom, y);
            }
        }
        return c;
    }

private:
    std::unique_ptr<OpenGLRainbows> screen_;
    std::unique_ptr<PathResolver> resolver_;
};

// Records every vertex array handed to the GL front end.
struct SubmittedArray {
    int32_t mode, count;
    std::vector<float> data;
    int32_t hasZ, hasNormal, hasTexture, hasColour, colourSlots;
};

inline std::vector<SubmittedArray>& SubmittedArrays() {
    static std::vector<SubmittedArray> arrays;
    return arrays;
}

inline void RecordVertexArray(int32_t mode, int32_t count, const float* data, int32_t hasZ, int32_t hasNormal,
                              int32_t hasTexture, int32_t hasColour, int32_t colourSlots) {
    const int floatsPerVertex = 2 + (hasZ ? 1 : 0) + 2 + ((hasColour || colourSlots) ? 4 : 0) +
                                (hasNormal ? (hasZ ? 3 : 2) : 0);
    SubmittedArray a{mode, count, std::vector<float>(data, data + count * floatsPerVertex),
                     hasZ, hasNormal, hasTexture, hasColour, colourSlots};
    SubmittedArrays().push_back(std::move(a));
}

inline void StartRecordingArrays() {
    SubmittedArrays().clear();
    g_vertexArraySink = RecordVertexArray;
}
