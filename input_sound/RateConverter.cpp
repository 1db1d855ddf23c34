#include "input_sound/RateConverter.h"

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
    return std::unique_ptr<RateConverter>(new RateConverter(converter));
}

RateConverter::~RateConverter() { soxr_delete(converter_); }

size_t RateConverter::Convert(const int16_t* in, size_t inCount, size_t& used, int16_t* out, size_t outCount) {
    size_t written = 0;
    used = 0;
    if (soxr_process(converter_, in, in ? inCount : 0, &used, out, outCount, &written)) return 0;
    return written;
}

void RateConverter::Restart() { soxr_clear(converter_); }
