// The language's sound-effect commands. Slot numbers are truncated toward
// zero and clamped to 0..127.
#pragma once

// Loads the file at path (already resolved to a file that exists, or the
// name as it stands when it did not resolve) into slot s.
void LoadSoundEffectFile(const char* path, double s, double extra);
// Plays slot s at volume (0..1 of full); the sound id channel + 256 * slot,
// or a negative number when nothing played.
double PlaySoundEffect(double s, double pan, double volume);
// 1 when the channel of the sound id plays anything; 0 for negative ids.
double IsSoundPlaying(double id);
// Halts every channel.
void StopAllSounds();

// The slot a command's number addresses.
int SoundSlotIndex(double s);
