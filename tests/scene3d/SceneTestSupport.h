// A scene object for the 3D tests, reached as the commands reach it, in a
// private working folder; the unit-cube model files made at build time.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/Services.h"
#include "files/FilesTestSupport.h"
#include "gl/RenderContext.h"
#include "scene3d/Rainbows3D.h"
#include "support/TestSupport.h"

inline std::string BinaryCubePath() { return GP2X_SCENE3D_MODELS "/cube.kmd"; }
inline std::string TextCubePath() { return GP2X_SCENE3D_MODELS "/cube-text.kmd"; }

class SceneTest : public filestest::InTempDir {
protected:
    void SetUp() override {
        InTempDir::SetUp();
        InitRenderContext();
        g_scene3d = &scene_;
        scene_.Begin3D(1, 100, 60);
    }
    void TearDown() override {
        g_scene3d = nullptr;
        DestroyRenderContext();
        InTempDir::TearDown();
    }

    // Loads a file into slot n, returning the result; log receives what was
    // printed.
    int Load(const std::string& name, int n, std::string* log = nullptr) {
        int result = 0;
        const std::string text = filestest::CaptureLog([&] { result = scene_.LoadObject(name.c_str(), n); });
        if (log) *log = text;
        return result;
    }

    const MeshFrame& Frame0(int slot) { return scene_.slots[slot].meshes.at(0).frames.at(0); }

    Rainbows3D scene_{nullptr};
};
