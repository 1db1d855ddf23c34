// MP3 files: the input is a sound file named .mp3, played as music and as a
// sound effect as the game plays them (fuzz/support/SoundPlayback.h). A file
// whose music stream opens (input_sound/SoundFile.h: the MP3 reader takes it
// and the decoder opens it, at the sound device's format) must load and play
// as music to its end; a file refused there must not reach the mixer; no MP3
// file plays as a sound effect. The music stream of an MP3 file, read to its
// end and again from its start as the music's loop reads it (the decoder
// started again on the frames after any info frame, the samples before the
// sound left out again), gives the same samples, but for one known
// exception of the decoder library's own (LibraryRepeats).
#include <SDL/SDL.h>
#include <mpg123.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/support/FuzzSupport.h"
#include "fuzz/support/SoundPlayback.h"
#include "input_sound/Mp3Decoder.h"
#include "input_sound/Mp3Reader.h"
#include "input_sound/SoundDevice.h"
#include "input_sound/SoundFile.h"
#include "input_sound/SoundFileLimits.h"
#include "input_sound/WaveReader.h"

namespace {

// A stream of its own over the input, or null when the input is empty.
FILE* OpenInput(const uint8_t* data, size_t size) {
    if (size == 0) return nullptr;
    FILE* input = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (input == nullptr) fuzzsupport::Fail("no stream over the input");
    return input;
}

// The music stream of the input in format, as the music command opens it;
// null when it is refused.
SDL_RWops* OpenMusicStream(const uint8_t* data, size_t size, const StreamFormat& format) {
    FILE* input = OpenInput(data, size);
    std::string reason;
    return input ? OpenSoundFile(input, SoundUse::kMusic, format, reason) : nullptr;
}

// The frames of the input as an MP3 file; false when it is none.
bool ReadFrames(const uint8_t* data, size_t size, Mp3Frames& frames) {
    FILE* input = OpenInput(data, size);
    if (input == nullptr) return false;
    std::string reason;
    const bool read = ReadMp3(input, frames, reason);
    std::fclose(input);
    return read;
}

// Every byte of the stream from where it stands.
std::string ReadToEnd(SDL_RWops* stream) {
    std::string out;
    char piece[1024];
    for (int n; (n = SDL_RWread(stream, piece, 1, sizeof piece)) > 0;) out.append(piece, static_cast<size_t>(n));
    return out;
}

// The samples of a pass that the reader chose (Mp3Frames: from skip on,
// played of them) out of all that libmpg123 decoded from the frames, as
// 16-bit bytes: silence for those it did not decode (a damaged frame ends
// the decoding, and the stream plays silence for the rest).
std::string ChosenSamples(const std::string& decoded, const Mp3Frames& frames) {
    const size_t frameBytes = 2 * static_cast<size_t>(frames.channels);
    std::string out = decoded.substr(std::min<size_t>(decoded.size(), frames.skip * frameBytes), frames.played * frameBytes);
    out.resize(frames.played * frameBytes, '\0');
    return out;
}

// The known exception: libmpg123 (1.31) leaves a few lines of a layer III
// granule of short blocks unwritten when the granule's Huffman data runs
// out inside a quadruple (layer3.c, the short-band dequantisation), and
// those lines keep what the decoder's scratch buffer held before: the last
// granule decoded, or uninitialised memory on a handle's first decode (so
// two handles may differ there even where each repeats itself). The frame
// decodes with MPG123_OK and nothing the library gives tells it from
// another (the error code, mpg123_info2, mpg123_framedata, the decoder's
// state, its messages even when verbose), so no pass of ours can leave it
// out. Such a file is one whose chosen samples the library alone, one
// handle set up as the stream's source sets it up (input_sound/Mp3Decoder.h)
// decoding the frames the reader walked twice, gives differently.
bool LibraryRepeats(const uint8_t* data, const Mp3Frames& frames) {
    std::string reason;
    mpg123_handle* decoder = NewMp3Decoder(frames, reason);
    if (!decoder) fuzzsupport::Fail("libmpg123 did not start");
    std::string passes[2];
    for (std::string& pass : passes) {
        mpg123_open_feed(decoder);
        mpg123_feed(decoder, data + frames.offset, frames.length);
        unsigned char piece[4608];
        for (;;) {
            size_t bytes = 0;
            const int result = mpg123_read(decoder, piece, sizeof piece, &bytes);
            pass.append(reinterpret_cast<const char*>(piece), bytes);
            if (result != MPG123_OK && result != MPG123_NEW_FORMAT) break;
        }
    }
    mpg123_delete(decoder);
    return ChosenSamples(passes[0], frames) == ChosenSamples(passes[1], frames);
}

// A stream at the file's own rate (nothing converted: a pass is the
// decoder's samples alone, trimmed as the reader chose) gives the same
// samples on its second pass as on its first, the decoder started afresh
// and the samples before the sound left out again, unless the library
// itself does not for the file's frames.
void CheckTheLoopRepeats(SDL_RWops* stream, const uint8_t* data, const Mp3Frames& frames) {
    if (stream == nullptr) fuzzsupport::Fail("an MP3 file whose music opened gave no stream at its own rate");
    const std::string first = ReadToEnd(stream);
    if (SDL_RWseek(stream, kCanonicalWaveHeaderBytes, RW_SEEK_SET) != static_cast<int>(kCanonicalWaveHeaderBytes))
        fuzzsupport::Fail("the stream did not go back to its samples");
    if (ReadToEnd(stream) != first.substr(kCanonicalWaveHeaderBytes) && LibraryRepeats(data, frames))
        fuzzsupport::Fail("an MP3 stream gave other samples on its second pass");
    SDL_RWclose(stream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SDL_RWops* music = OpenMusicStream(data, size, StreamFormat{kSoundDeviceRate, kSoundDeviceChannels});
    const bool opens = music != nullptr;
    if (music) SDL_RWclose(music);
    Mp3Frames frames;
    if (opens && !IsWaveHeader(data, size) && ReadFrames(data, size, frames)) {
        // At the file's own rate nothing is converted: a pass is the
        // decoder's samples alone.
        const StreamFormat own{frames.rate, frames.channels};
        CheckTheLoopRepeats(OpenMusicStream(data, size, own), data, frames);
    }
    const fuzzsupport::SoundPlayed played = fuzzsupport::PlaySoundFile(data, size, "music.mp3");
    if (IsWaveHeader(data, size)) return 0;  // played as WAVE, whatever the name says
    if (opens != played.music) fuzzsupport::Fail(opens ? "an MP3 file whose stream opens did not play" : "an MP3 file refused played");
    if (played.effect) fuzzsupport::Fail("an MP3 file played as a sound effect");
    return 0;
}
