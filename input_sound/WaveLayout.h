// The chunk layout of WAVE music files, checked before the mixer's stream
// loader sees them: that loader frees memory twice when the format chunk
// does not come before the data chunk, and loops for ever when there is no
// data chunk.
#pragma once

// false for a RIFF WAVE file whose chunks, walked from the start, end
// before a "fmt " chunk lying wholly in the file is followed by a "data"
// chunk; true for anything else (other kinds of music are the mixer's own
// business, and a file that cannot be read fails there).
bool HasPlayableWaveLayout(const char* path);
