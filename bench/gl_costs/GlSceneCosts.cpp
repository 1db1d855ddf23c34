// Runs each GL pipeline scene (bench/GlScenes.h) on both paths for callgrind:
// after one warm-up draw the counts are zeroed, the scene is drawn kRepeats
// times and the counts are dumped under the scene's name. Prints one line
// per scene: path, pixels and triangles per draw, repeats, name; callgrind_gl.sh
// joins them with the dumps.
#include <valgrind/callgrind.h>

#include <cstdio>
#include <string>

#include "../GlScenes.h"

int main() {
    constexpr int kRepeats = 3;
    for (int span = 0; span < 2; ++span) {
        for (const GlSceneInfo& info : kGlScenes) {
            PrepareGlScene(info.scene, span != 0);
            DrawGlScene(info.scene);
            CALLGRIND_ZERO_STATS;
            for (int k = 0; k < kRepeats; ++k) DrawGlScene(info.scene);
            const std::string label = std::string(span ? "span" : "inline") + ":" + info.name;
            CALLGRIND_DUMP_STATS_AT(label.c_str());
            std::printf("%s\t%lld\t%lld\t%d\t%s\n", span ? "span" : "inline", static_cast<long long>(info.pixels),
                        static_cast<long long>(info.triangles), kRepeats, info.name);
        }
    }
    return 0;
}
