#include "input_sound/RateConverter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Frames of silence the warm-up converts, at least, at each of the two
// rates: many more than libsoxr's stages take at a time and than the
// stream's blocks, so the single call that feeds them grows the converter's
// input and output buffers past what the stream's reads ask of them.
constexpr size_t kWarmUpFrames = 8192;

}  // namespace

std::unique_ptr<RateConverter> RateConverter::Create(uint32_t inRate, uint32_t outRate, int channels) {
    soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    io.flags = SOXR_NO_DITHER;
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_MQ, 0);
    // One thread: the conversion runs on the audio thread that asks for it.
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    soxr_t converter = soxr_create(inRate, outRate, static_cast<unsigned>(channels), &error, &io, &quality, &runtime);
    if (error || !converter) {
        soxr_delete(converter);
        return nullptr;
    }
    return std::unique_ptr<RateConverter>(new RateConverter(converter, inRate, outRate, channels));
}

RateConverter::~RateConverter() { soxr_delete(converter_); }

bool RateConverter::WarmUp() {
    warm_ = true;
    // At least kWarmUpFrames on each side of the converter.
    const double ratio = static_cast<double>(outRate_) / inRate_;
    const size_t inFrames = std::max(kWarmUpFrames, static_cast<size_t>(std::ceil(kWarmUpFrames / ratio)));
    const size_t outFrames = static_cast<size_t>(std::llround(static_cast<double>(inFrames) * ratio));
    const size_t channels = static_cast<size_t>(channels_);
    const std::vector<int16_t> silence(inFrames * channels);
    std::vector<int16_t> out(outFrames * channels);
    // Without a count of the input used, libsoxr takes all of it.
    size_t written = 0;
    if (soxr_process(converter_, silence.data(), inFrames, nullptr, out.data(), outFrames, &written)) return false;
    discard_ = outFrames - written;
    return true;
}

size_t RateConverter::Convert(const int16_t* in, size_t inCount, size_t& used, int16_t* out, size_t outCount) {
    used = 0;
    if (!in) inCount = 0;
    // What is left of the warm-up's silence goes first, written over.
    while (discard_ > 0) {
        size_t took = 0, written = 0;
        if (soxr_process(converter_, in, inCount - used, &took, out, std::min(outCount, discard_), &written)) return 0;
        used += took;
        if (in) in += took * static_cast<size_t>(channels_);
        discard_ -= written;
        if (took == 0 && written == 0) return 0;
    }
    size_t took = 0, written = 0;
    if (soxr_process(converter_, in, inCount - used, &took, out, outCount, &written)) return 0;
    used += took;
    return written;
}

bool RateConverter::Restart() {
    discard_ = 0;
    // libsoxr sets itself up anew, which can fail (it allocates).
    if (soxr_clear(converter_)) return false;
    return !warm_ || WarmUp();
}
