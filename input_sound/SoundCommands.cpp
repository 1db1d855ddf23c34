/*
 * Maps the language's number arguments to slot, pan, volume and channel values for the shared slot
 * array, answering nothing, -1 or 0 while that array is null. A sound id holds the channel in its
 * low byte and the slot above it.
 */
#include "input_sound/SoundCommands.h"

#include "core/NumberConversion.h"
#include "input_sound/SoundDevice.h"
#include "input_sound/SoundSlot.h"

int SoundSlotIndex(double s) {
    int i = NumberToInt(s);
    if (i < 0) return 0;
    if (i >= kSoundSlotsUsed) return kSoundSlotsUsed - 1;
    return i;
}

void LoadSoundEffectFile(const char* path, double s, double extra) {
    if (!g_soundSlots) return;
    g_soundSlots[SoundSlotIndex(s)].Load(g_soundDevice, path, NumberToInt(extra));
}

double PlaySoundEffect(double s, double pan, double volume) {
    double panScaled;
    if (pan >= 1.0) panScaled = 255.0;
    else if (pan >= -1.0) panScaled = pan * 255.0;
    else panScaled = -255.0;

    double percentValue = volume * 100.0;
    int percent;
    if (percentValue >= 100.0) percent = 100;
    else if (percentValue < 0.0) percent = 0;
    else percent = NumberToInt(percentValue);

    if (!g_soundSlots) return -1.0;
    int slot = SoundSlotIndex(s);
    int channel = g_soundSlots[slot].Play(NumberToInt(panScaled), percent);
    if (channel < 0) return channel;
    // Slot 3 playing on channel 5 gives the id 5 + 256 * 3 = 773.
    return channel + 256.0 * slot;
}

double IsSoundPlaying(double id) {
    if (id < 0.0) return 0.0;
    if (!g_soundSlots) return 0.0;
    int k = NumberToInt(id);
    // Only the id's low byte, the channel, matters: IsPlaying asks the mixer about that channel,
    // not about the slot.
    return g_soundSlots[0].IsPlaying(k & 255) ? 1.0 : 0.0;
}

void StopAllSounds() {
    if (!g_soundSlots) return;
    for (int i = 0; i < kSoundSlotsUsed; ++i) g_soundSlots[i].StopAll();
}
