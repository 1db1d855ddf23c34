// The library's own table of sockets: library socket numbers to system
// descriptors. Used inside hawknl/ only (and by tests that hand the library
// a connected descriptor).
#pragma once

#include <cstdint>

namespace hawknl {

// Reference count of nlInit / nlShutdown.
int ReferenceCount();

// Takes over a descriptor as a socket of the given type; the library's
// socket number, or -1 (error set) when the library is not started.
int32_t AdoptDescriptor(int fd, int32_t type);

// The descriptor and type of a socket; false when there is none.
bool LookUp(int32_t socket, int* fd, int32_t* type);

// Whether nlEnable switched the option on since the library's last full
// start.
bool OptionEnabled(int32_t option);

// Sets the calling thread's last error.
void SetError(int32_t error);

}  // namespace hawknl
