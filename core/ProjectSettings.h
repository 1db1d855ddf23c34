// The process-wide start settings, fixed by the program entry before the
// engine starts.
#pragma once

#include <cstdint>

#include "core/StringValue.h"

struct ProjectSettings {
    int32_t screenWidth;
    int32_t screenHeight;
    int32_t framesPerSecond;
    int32_t inputOption;
    int32_t fullScreen;
    int32_t screenOption;
    int32_t debugReport;   // nonzero: the END report and the debug lines are on
};

extern ProjectSettings g_projectSettings;

// Empty until InitEngine stores the project name.
extern StringValue ProjectName;
