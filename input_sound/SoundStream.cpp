#include "input_sound/SoundStream.h"

#include <SDL/SDL_mixer.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

#include "core/LittleEndian.h"
#include "input_sound/RateConverter.h"
#include "input_sound/SeekTarget.h"
#include "input_sound/SoundFileLimits.h"

namespace {

// The samples are handed to the mixer as they lie in memory.
static_assert(std::endian::native == std::endian::little, "the stream's 16-bit samples are little-endian");

constexpr uint16_t kStreamSampleBits = 8 * kStreamSampleBytes;
constexpr uint32_t kCanonicalFormatBytes = 16;
// Frames made at a time, at the stream's rate; and frames read from the
// source at a time for the converter. At most 2 channels each.
constexpr size_t kBlockFrames = 1024;

struct SoundStreamState {
    SDL_RWops stream;
    std::string header;
    std::unique_ptr<SampleSource> source;
    std::unique_ptr<RateConverter> converter;  // null when the rates are equal
    StreamPlay play = StreamPlay::kOnce;
    int channels = 0;                          // of the stream
    uint64_t size = 0;                         // header and samples, bytes
    uint64_t at = 0;                           // read position in the stream
    bool readToEnd = false;                    // the last read ended at the stream's end
    // The block of samples made last: bytes [madeFrom, madeTo) of the samples.
    uint64_t madeFrom = 0;
    uint64_t madeTo = 0;
    int16_t made[kBlockFrames * 2] = {};
    // Source frames read and not yet converted: [inputAt, inputEnd) of input.
    int16_t input[kBlockFrames * 2] = {};
    size_t inputAt = 0;
    size_t inputEnd = 0;
    uint64_t sourceLeft = 0;      // frames of the source's pass not yet read
    bool inputEnded = false;      // a stream played once: every frame went to the converter
    bool convertedAll = false;    // and came out of it
};

SoundStreamState& StateOf(SDL_RWops* context) { return *static_cast<SoundStreamState*>(context->hidden.unknown.data1); }

std::string CanonicalWaveHeader(const StreamFormat& format, uint32_t sampleBytes) {
    const uint32_t frameBytes = static_cast<uint32_t>(format.channels) * kStreamSampleBytes;
    std::string out;
    out.reserve(kCanonicalWaveHeaderBytes);
    out += "RIFF";
    AppendLe32(out, kCanonicalWaveHeaderBytes - 8 + sampleBytes);
    out += "WAVEfmt ";
    AppendLe32(out, kCanonicalFormatBytes);
    AppendLe16(out, kWavePcmFormat);
    AppendLe16(out, static_cast<uint32_t>(format.channels));
    AppendLe32(out, format.rate);
    AppendLe32(out, format.rate * frameBytes);
    AppendLe16(out, frameBytes);
    AppendLe16(out, kStreamSampleBits);
    out += "data";
    AppendLe32(out, sampleBytes);
    return out;
}

// The next count frames of the sound at the source's own rate, or fewer at
// the end of a stream played once (0 after its last frame). A pass of the
// source is exactly its frames(): those it fails to give are silence, any
// past them are not asked for. A looped stream's source goes back to its
// start after its last frame, so what follows the end is the start.
size_t ReadSource(SoundStreamState& state, int16_t* out, size_t count) {
    SampleSource& source = *state.source;
    if (state.sourceLeft == 0) {
        if (state.play == StreamPlay::kOnce) return 0;
        source.Restart();  // one that cannot go back gives silence, as one that fails
        state.sourceLeft = source.frames();
    }
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(count, state.sourceLeft));
    const size_t got = source.Read(out, wanted);
    const size_t channels = static_cast<size_t>(source.channels());
    std::fill(out + got * channels, out + wanted * channels, int16_t{0});
    state.sourceLeft -= wanted;
    return wanted;
}

// Up to count frames at the stream's rate, in the source's channels; 0 only
// once everything of a stream played once is out (a looped stream's
// conversion never ends).
size_t MakeFrames(SoundStreamState& state, int16_t* out, size_t count) {
    if (!state.converter) return ReadSource(state, out, count);
    const size_t channels = static_cast<size_t>(state.source->channels());
    size_t made = 0;
    while (made == 0 && !state.convertedAll) {
        if (state.inputAt == state.inputEnd && !state.inputEnded) {
            state.inputEnd = ReadSource(state, state.input, kBlockFrames);
            state.inputAt = 0;
            state.inputEnded = state.inputEnd == 0;
        }
        const bool end = state.inputAt == state.inputEnd;
        size_t used = 0;
        made = state.converter->Convert(end ? nullptr : state.input + state.inputAt * channels,
                                        state.inputEnd - state.inputAt, used, out, count);
        state.inputAt += used;
        // A call that neither takes nor gives anything ends the conversion.
        if (made == 0 && (end || used == 0)) state.convertedAll = true;
    }
    return made;
}

// Turns count frames of samples from one channel count to another, in place
// (samples has room for count frames of either).
void MapChannels(int16_t* samples, size_t count, int from, int to) {
    if (from == 1 && to == 2) {
        for (size_t i = count; i-- > 0;) samples[2 * i] = samples[2 * i + 1] = samples[i];
    } else if (from == 2 && to == 1) {
        for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>((samples[2 * i] + samples[2 * i + 1]) / 2);
    }
}

// Makes the block of samples after the last one.
void MakeNextBlock(SoundStreamState& state) {
    const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(state.channels);
    const uint64_t sampleBytes = state.size - state.header.size();
    const size_t frames = static_cast<size_t>(std::min<uint64_t>(kBlockFrames, (sampleBytes - state.madeTo) / frameBytes));
    const int sourceChannels = state.source->channels();
    size_t got = 0;
    while (got < frames) {
        const size_t n = MakeFrames(state, state.made + got * static_cast<size_t>(sourceChannels), frames - got);
        if (n == 0) break;
        got += n;
    }
    MapChannels(state.made, got, sourceChannels, state.channels);
    std::fill(state.made + got * static_cast<size_t>(state.channels), state.made + frames * static_cast<size_t>(state.channels),
              int16_t{0});
    state.madeFrom = state.madeTo;
    state.madeTo += frames * frameBytes;
}

// Back to the first sample: the source and the converter start again. A
// converter that cannot start again gives nothing more, so the stream's
// samples are silence from there, as they are after a source that cannot.
void Restart(SoundStreamState& state) {
    state.sourceLeft = state.source->Restart() ? state.source->frames() : 0;
    state.convertedAll = state.converter && !state.converter->Restart();
    state.inputEnded = false;
    state.inputAt = state.inputEnd = 0;
    state.madeFrom = state.madeTo = 0;
}

int SDLCALL Seek(SDL_RWops* context, int offset, int whence) {
    SoundStreamState& state = StateOf(context);
    const int64_t to = SeekTarget(state.at, state.size, offset, whence);
    if (to < 0) return -1;
    state.at = static_cast<uint64_t>(to);
    return static_cast<int>(to);
}

int SDLCALL Read(SDL_RWops* context, void* buffer, int size, int count) {
    SoundStreamState& state = StateOf(context);
    if (size <= 0 || count <= 0) return 0;
    // Whole objects only, as SDL's own streams read.
    const uint64_t wanted = std::min(static_cast<uint64_t>(size) * static_cast<uint64_t>(count), state.size - state.at);
    const uint64_t whole = wanted / static_cast<uint64_t>(size) * static_cast<uint64_t>(size);
    auto* out = static_cast<unsigned char*>(buffer);
    uint64_t done = 0;
    if (state.at < state.header.size()) {
        done = std::min<uint64_t>(whole, state.header.size() - state.at);
        std::memcpy(out, state.header.data() + state.at, done);
    }
    while (done < whole) {
        const uint64_t from = state.at + done - state.header.size();
        if (from == 0 && state.readToEnd && state.play == StreamPlay::kLooped) {
            // A loop: the next pass goes on from the sound made so far.
            state.madeFrom = state.madeTo = 0;
        } else if (from < state.madeFrom) {
            Restart(state);
        }
        state.readToEnd = false;
        while (from >= state.madeTo) MakeNextBlock(state);
        const uint64_t n = std::min(state.madeTo - from, whole - done);
        std::memcpy(out + done, reinterpret_cast<const unsigned char*>(state.made) + (from - state.madeFrom), n);
        done += n;
    }
    state.at += done;
    if (done > 0) state.readToEnd = state.at == state.size;
    return static_cast<int>(done / static_cast<uint64_t>(size));
}

int SDLCALL Write(SDL_RWops*, const void*, int, int) { return -1; }

int SDLCALL Close(SDL_RWops* context) {
    if (!context) return 0;
    delete &StateOf(context);
    return 0;
}

}  // namespace

StreamFormat DeviceStreamFormat(const SampleSource& source) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels) || rate <= 0 || channels <= 0)
        return {source.rate(), source.channels()};
    return {static_cast<uint32_t>(rate), channels == 1 ? 1 : 2};
}

uint64_t StreamSampleBytes(const SampleSource& source, const StreamFormat& format) {
    const uint64_t frames = (source.frames() * format.rate + source.rate() - 1) / source.rate();
    return frames * static_cast<uint64_t>(format.channels) * kStreamSampleBytes;
}

SDL_RWops* OpenSoundStream(std::unique_ptr<SampleSource> source, const StreamFormat& format, StreamPlay play) {
    const uint64_t sampleBytes = StreamSampleBytes(*source, format);
    if (sampleBytes >= kMaxSoundStreamBytes - kCanonicalWaveHeaderBytes) return nullptr;
    std::unique_ptr<RateConverter> converter;
    if (format.rate != source->rate()) {
        converter = RateConverter::Create(source->rate(), format.rate, source->channels());
        // A looped stream converts on the audio thread: its converter grows
        // its buffers here.
        if (!converter || (play == StreamPlay::kLooped && !converter->WarmUp())) return nullptr;
    }
    auto* state = new SoundStreamState;
    state->header = CanonicalWaveHeader(format, static_cast<uint32_t>(sampleBytes));
    state->sourceLeft = source->frames();
    state->source = std::move(source);
    state->converter = std::move(converter);
    state->play = play;
    state->channels = format.channels;
    state->size = state->header.size() + sampleBytes;
    SDL_RWops& stream = state->stream;
    std::memset(&stream, 0, sizeof stream);
    stream.seek = Seek;
    stream.read = Read;
    stream.write = Write;
    stream.close = Close;
    stream.hidden.unknown.data1 = state;
    return &stream;
}
