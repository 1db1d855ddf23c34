// The folder that receives entries unpacked from the data archive.
//
// On the handheld it is the SD card ("/mnt/sd/"). On the PC board it is a
// private folder (mode 0700) made on first use and removed, with what is left
// in it, when the process that made it exits.
#pragma once

namespace platform {

// The folder path ending in '/', or null when it cannot be had.
const char* ArchiveTempFolder();

}  // namespace platform
