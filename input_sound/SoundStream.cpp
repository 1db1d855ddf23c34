#include "input_sound/SoundStream.h"

#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "input_sound/SoundFileLimits.h"

namespace {

struct SoundStreamState {
    SDL_RWops stream;
    std::string prefix;
    FILE* file = nullptr;
    uint64_t offset = 0;  // of the range in the file
    uint64_t size = 0;    // prefix and range
    uint64_t at = 0;      // read position in the stream
};

SoundStreamState& StateOf(SDL_RWops* context) { return *static_cast<SoundStreamState*>(context->hidden.unknown.data1); }

int SDLCALL Seek(SDL_RWops* context, int offset, int whence) {
    SoundStreamState& state = StateOf(context);
    int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<int64_t>(state.at);
    } else if (whence == SEEK_END) {
        base = static_cast<int64_t>(state.size);
    } else if (whence != SEEK_SET) {
        return -1;
    }
    const int64_t to = base + offset;
    if (to < 0 || static_cast<uint64_t>(to) > state.size) return -1;
    state.at = static_cast<uint64_t>(to);
    return static_cast<int>(state.at);
}

int SDLCALL Read(SDL_RWops* context, void* buffer, int size, int count) {
    SoundStreamState& state = StateOf(context);
    if (size <= 0 || count <= 0) return 0;
    // Whole objects only, as SDL's own streams read.
    const uint64_t wanted = std::min(static_cast<uint64_t>(size) * static_cast<uint64_t>(count), state.size - state.at);
    const uint64_t whole = wanted / static_cast<uint64_t>(size) * static_cast<uint64_t>(size);
    auto* out = static_cast<unsigned char*>(buffer);
    uint64_t done = 0;
    if (state.at < state.prefix.size()) {
        done = std::min<uint64_t>(whole, state.prefix.size() - state.at);
        std::memcpy(out, state.prefix.data() + state.at, done);
    }
    if (done < whole) {
        const uint64_t inRange = state.at + done - state.prefix.size();
        if (fseeko(state.file, static_cast<off_t>(state.offset + inRange), SEEK_SET) == 0)
            done += std::fread(out + done, 1, whole - done, state.file);
    }
    state.at += done;
    return static_cast<int>(done / static_cast<uint64_t>(size));
}

int SDLCALL Write(SDL_RWops*, const void*, int, int) { return -1; }

int SDLCALL Close(SDL_RWops* context) {
    if (!context) return 0;
    SoundStreamState* state = &StateOf(context);
    std::fclose(state->file);
    delete state;
    return 0;
}

}  // namespace

SDL_RWops* OpenSoundStream(FILE* file, std::string prefix, uint64_t offset, uint64_t length) {
    if (length >= kMaxSoundStreamBytes || prefix.size() >= kMaxSoundStreamBytes - length) {
        std::fclose(file);
        return nullptr;
    }
    auto* state = new SoundStreamState;
    state->prefix = std::move(prefix);
    state->file = file;
    state->offset = offset;
    state->size = state->prefix.size() + length;
    SDL_RWops& stream = state->stream;
    std::memset(&stream, 0, sizeof stream);
    stream.seek = Seek;
    stream.read = Read;
    stream.write = Write;
    stream.close = Close;
    stream.hidden.unknown.data1 = state;
    return &stream;
}
