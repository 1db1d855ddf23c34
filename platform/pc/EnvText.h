// An environment variable's text, empty when it is unset.
#pragma once

#include <cstdlib>
#include <string>

namespace platform {

inline std::string EnvText(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace platform
