// The runtime commands the game calls, in one place.
#pragma once

#include "core/Engine.h"
#include "core/Isaac.h"
#include "core/RuntimeError.h"
#include "core/StringConversion.h"
#include "core/StringValue.h"
#include "core/TimerCommands.h"
#include "gfx2d/CollisionCommands.h"
#include "gfx2d/FontCommands.h"
#include "gfx2d/PrimitiveCommands.h"
#include "gfx2d/SpriteCommands.h"
#include "gfx2d/SpriteLoadCommands.h"
#include "input_sound/KeyCommands.h"
#include "input_sound/MouseCommands.h"
#include "input_sound/Music.h"
#include "input_sound/SoundCommands.h"
#include "input_sound/SoundFileCommands.h"
