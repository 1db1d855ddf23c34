// The sound commands that take a file name: the name is resolved through a
// PathResolver (a plain file whatever its letter case, else an entry of the
// data archive) before the file is loaded.
#pragma once

class StringValue;

// Loads the sample file called name into slot s (clamped to 0..127). A name
// that cannot be resolved or loaded leaves the slot empty, unreported.
void LoadSoundEffect(const StringValue& name, double s, double extra);
// Stops and frees the current music, then loads the music file called name
// and loops it. A name that does not resolve stops here silently; a file
// that does not load prints "PLAYMUSIC:" and the mixer's error. Once the
// name resolved, the last music volume is 1.0 whether or not it loaded.
void PLAYMUSIC(const StringValue& name);
