/*
 * Defines the start settings, all zero at load, and ProjectName.
 */
#include "core/ProjectSettings.h"

#include "core/StaticOrder.h"

ProjectSettings g_projectSettings = {0, 0, 0, 0, 0, 0, 0};

// ProjectName is built at place 1500, after CommandLine.
StringValue ProjectName GP2X_STATIC_ORDER(kStaticOrderProjectName);
