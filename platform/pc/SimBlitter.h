// The PC board's blitter: register writes run in software at once.
#pragma once

namespace platform {

// Strict mode (on by default in debug builds; tests switch it on): an
// operation that writes outside a frame buffer or the upper-memory bank, runs
// off a frame-buffer row, reads outside the bank or has an unknown raster
// operation stops the program with a message. Otherwise such an operation is
// run only when it stays inside the bank, and a message is printed.
void SetBlitterStrict(bool strict);
bool BlitterStrict();

}  // namespace platform
