// The runtime commands the game calls, in one place.
#pragma once

#include "core/Engine.h"
#include "core/Isaac.h"
#include "core/RuntimeError.h"
#include "core/StringConversion.h"
#include "core/StringValue.h"
#include "core/TimerCommands.h"
#include "game/PendingCommands.h"
#include "gfx2d/FontCommands.h"
#include "input_sound/Music.h"
#include "input_sound/SoundCommands.h"
