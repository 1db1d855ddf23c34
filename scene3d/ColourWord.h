// The colour/command word of mesh vertex lists and colour tables: either a
// colour 0x00BBGGRR (red in the low byte) or a command that starts a run of
// the vertices after it.
#pragma once

#include <cstdint>

inline constexpr uint32_t kCommandList = 0xFFFFFFFF;   // -1: a triangle list follows
inline constexpr uint32_t kCommandStrip = 0xFFFFFFFE;  // -2: a triangle strip follows
inline constexpr uint32_t kCommandFan = 0xFFFFFFFD;    // -3: a triangle fan follows
inline constexpr uint32_t kCommandSpare = 0xFFFFFFFC;  // -4: a command without a run meaning
// What a colour index past the colour table reads as.
inline constexpr uint32_t kMissingColour = 0x00FFFFFF;

inline bool IsCommandWord(uint32_t word) { return word > 0xFFFFFFFBu; }

struct ColourComponents {
    float red, green, blue;  // 0 .. 1
};

// Each byte of a colour divided by 255 (red from the low byte); a command
// word gives 1.0 each.
inline ColourComponents ComponentsOf(uint32_t word) {
    if (IsCommandWord(word)) return {1.0f, 1.0f, 1.0f};
    return {static_cast<float>(word & 255) / 255.0f, static_cast<float>((word >> 8) & 255) / 255.0f,
            static_cast<float>((word >> 16) & 255) / 255.0f};
}
