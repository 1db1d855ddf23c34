// The sound driver when nobody chose one. On a machine without a sound
// device SDL tries its drivers one by one, ALSA printing its errors on the
// way, and plays nothing anyway; there the dummy driver is chosen up front
// and one line says so.
#pragma once

namespace platform {

// Before the sound library starts its audio: when SDL_AUDIODRIVER is unset
// and the machine has no sound device (no ALSA playback device, no OSS
// device, no PulseAudio or PipeWire server, no ALSA configuration of its
// own), sets SDL_AUDIODRIVER to "dummy" and says so in one line on standard
// error. Decides once per process.
void ChooseSoundDriver();

// After the sound library failed to open the sound device through a driver
// named in SDL_AUDIODRIVER: one line on standard error naming the variable,
// its value and SDL's reason, and that nothing is heard. Nothing is said
// when the variable is unset.
void ReportSoundDriverFailure(const char* reason);

}  // namespace platform
