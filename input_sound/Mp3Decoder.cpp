/*
 * Creates an mpg123 decoder that accepts only the frames' sample rate and channel count, with
 * signed 16-bit output. When creation or setup fails, RefuseForDecoder fills in the reason.
 */
#include "input_sound/Mp3Decoder.h"

mpg123_handle* NewMp3Decoder(const Mp3Frames& frames, std::string& reason) {
    int error = MPG123_OK;
    mpg123_handle* decoder = mpg123_new(nullptr, &error);
    if (!decoder) {
        RefuseForDecoder(reason, mpg123_plain_strerror(error));
        return nullptr;
    }
    const long flags = MPG123_QUIET | MPG123_IGNORE_INFOFRAME | MPG123_NO_RESYNC | MPG123_NO_PEEK_END;
    // format_none clears every accepted format first, so only the one format set next is allowed.
    if (mpg123_param(decoder, MPG123_FLAGS, flags, 0) != MPG123_OK || mpg123_format_none(decoder) != MPG123_OK ||
        mpg123_format(decoder, static_cast<long>(frames.rate), frames.channels == 1 ? MPG123_MONO : MPG123_STEREO,
                      MPG123_ENC_SIGNED_16) != MPG123_OK) {
        RefuseForDecoder(reason, mpg123_strerror(decoder));
        // The handle is freed before null is returned, so the caller owns a handle only on
        // success.
        mpg123_delete(decoder);
        return nullptr;
    }
    return decoder;
}

bool RefuseForDecoder(std::string& reason, const char* why) {
    reason = std::string("Bad MP3 file (the decoder cannot take it: ") + why + ")";
    return false;
}
