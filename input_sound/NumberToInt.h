// Numbers of the language to integers for the input and sound commands: the
// runtime's own conversions (one definition for the whole program).
#pragma once

#include "core/NumberConversion.h"
