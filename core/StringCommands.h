// All string commands of the language in one include.
#pragma once

#include "core/StringConversion.h"
#include "core/StringSearch.h"
#include "core/StringSplitReplace.h"
