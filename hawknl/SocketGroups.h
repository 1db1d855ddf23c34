// The library's socket groups (inside hawknl/ only).
#pragma once

namespace hawknl {

// Forgets every group; the last nlShutdown calls it.
void ForgetAllGroups();

}  // namespace hawknl
