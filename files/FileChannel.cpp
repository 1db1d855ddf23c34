/*
 * Keeps eight global FileChannel records and implements the language's channel commands on them.
 * Each command takes the channel number as a double and checks it through CheckedChannel. It then
 * reads or writes raw little-endian values, or CR LF ended lines, on that channel's stdio stream.
 * A failure raises a runtime error with the channel or file error code. A channel opened for
 * reading records the file's size, and its reads add up the bytes consumed; IsEndOfChannel
 * compares the two. Every channel is closed at normal exit by a static object, and also through
 * the registered write-back.
 */
#include "files/FileChannel.h"

#include <sys/stat.h>

#include <cmath>
#include <cstring>

#include "core/ExitWriteBack.h"
#include "core/NumberConversion.h"
#include "core/NumberText.h"
#include "core/RuntimeError.h"
#include "core/StaticOrder.h"
#include "core/StringValue.h"
#include "files/FileLookup.h"

FileChannel g_fileChannels[kChannelCount];

namespace {

// Closes every channel when the process exits normally.
struct ChannelsAtExit {
    ~ChannelsAtExit() { CloseAllChannels(); }
} g_channelsAtExit GP2X_STATIC_ORDER(kStaticOrderFileChannels);

FileChannel& CheckedChannel(double channel) {
    // The range test comes first, then the truncation (which makes NaN 0).
    if (channel >= kChannelCount || channel < 0.0) RaiseRuntimeError(kErrorChannelOrAlloc);
    // NumberToInt truncates, so 7.9 selects channel 7.
    return g_fileChannels[NumberToInt(channel)];
}

// Unsigned truncation toward zero, saturating at 2^32 - 1.
uint32_t ToUnsigned32(double value) {
    // The negated test sends NaN and anything below 1 to 0, so 0.7 and -5 both give 0.
    if (!(value >= 1.0)) return 0;
    if (value >= 4294967296.0) return 0xFFFFFFFFu;
    return static_cast<uint32_t>(value);
}

void PutLittle32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

uint32_t GetLittle32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void WriteItem(double channel, const void* bytes, size_t n) {
    FileChannel& c = CheckedChannel(channel);
    // n == 0 also counts as a failure, so writing an empty string raises the file error.
    if (c.stream == nullptr || n == 0 || std::fwrite(bytes, 1, n, c.stream) != n)
        RaiseRuntimeError(kErrorFile);
}

void ReadItem(double channel, void* bytes, size_t n) {
    FileChannel& c = CheckedChannel(channel);
    // position grows by the full request before the read, whether or not the read succeeds.
    c.position += static_cast<int64_t>(n);
    if (c.stream == nullptr || std::fread(bytes, 1, n, c.stream) != n) RaiseRuntimeError(kErrorFile);
}

void CloseOrFail(FileChannel& c) {
    if (!c.Close()) RaiseRuntimeError(kErrorFile);
}

}  // namespace

int FileChannel::OpenRead(const char* name) {
    Close();
    char found[1024];
    // When the lookup fails, stream stays null, since Close cleared it.
    if (GetNoCaseName4Input(name, found) == 1) stream = std::fopen(found, "rb");
    if (stream != nullptr) {
        if (fseeko(stream, 0, SEEK_END) == 0) size = ftello(stream);
        // ftello gives -1 on failure, and that is clamped to 0.
        if (size < 0) size = 0;
        fseeko(stream, 0, SEEK_SET);
    }
    position = 0;
    return stream != nullptr ? 1 : 0;
}

bool FileChannel::Close() {
    bool ok = true;
    // Only a failed close of a written file is reported; closing a read stream returns true
    // whatever fclose says.
    if (stream != nullptr) ok = std::fclose(stream) == 0 || !writing;
    stream = nullptr;
    size = 0;
    position = 0;
    writing = false;
    return ok;
}

double OpenChannel(double channel, const StringValue& name, double mode) {
    FileChannel& c = CheckedChannel(channel);
    // An open channel is closed first, and a failed close of a written file raises the error
    // before anything new is opened.
    CloseOrFail(c);
    // Any nonzero mode opens for reading; 0 opens for writing.
    if (mode != 0.0) {
        c.OpenRead(name.CStr());
    } else {
        c.stream = OpenForWriting(name.CStr());
        // writing stays false when the open fails.
        c.writing = c.stream != nullptr;
    }
    return c.stream != nullptr ? 1.0 : 0.0;
}

void CloseChannel(double channel) { CloseOrFail(CheckedChannel(channel)); }

void CloseAllChannels() {
    // The results of Close are dropped, so a failed close here raises no error.
    for (int i = kChannelCount - 1; i >= 0; --i) g_fileChannels[i].Close();
}

namespace {
// Channels are flushed and closed before another program replaces this one.
[[maybe_unused]] const bool kChannelWriteBackRegistered = RegisterWriteBack(CloseAllChannels);
}  // namespace

double IsEndOfChannel(double channel) {
    FileChannel& c = CheckedChannel(channel);
    // A channel open for writing keeps size and position at 0, so it reports the end at once.
    return c.position >= c.size ? 1.0 : 0.0;
}

void WriteChannelByte(double channel, double value) {
    // Only the low 8 bits are written: 300 writes 44, and 5000000000 saturates to 0xFFFFFFFF and
    // writes 0xFF.
    uint8_t b = static_cast<uint8_t>(ToUnsigned32(value));
    WriteItem(channel, &b, 1);
}

void WriteChannelWord(double channel, double value) {
    uint32_t v = ToUnsigned32(value);
    uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    WriteItem(channel, b, 2);
}

void WriteChannelLong(double channel, double value) {
    uint8_t b[4];
    PutLittle32(b, ToUnsigned32(value));
    WriteItem(channel, b, 4);
}

void WriteChannelNumber(double channel, double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    uint8_t b[8];
    PutLittle32(b, static_cast<uint32_t>(bits >> 32));  // sign and exponent first
    PutLittle32(b + 4, static_cast<uint32_t>(bits));
    WriteItem(channel, b, 8);
}

void WriteChannelString(double channel, const StringValue& text) {
    // strlen stops at the first NUL, so only the bytes before it are written.
    WriteItem(channel, text.CStr(), std::strlen(text.CStr()));
}

void WriteChannelLine(double channel, const StringValue& text) {
    size_t n = std::strlen(text.CStr());
    char* line = new char[n + 2];
    std::memcpy(line, text.CStr(), n);
    line[n] = '\r';
    line[n + 1] = '\n';
    FileChannel& c = CheckedChannel(channel);
    // Unlike WriteItem, this writes an empty text as its CR LF alone.
    bool ok = c.stream != nullptr && std::fwrite(line, 1, n + 2, c.stream) == n + 2;
    delete[] line;
    if (!ok) RaiseRuntimeError(kErrorFile);
}

void WriteChannelNumberLine(double channel, double value) {
    WriteChannelLine(channel, StringValue(value));
}

double ReadChannelByte(double channel, double& variable) {
    uint8_t b;
    ReadItem(channel, &b, 1);
    return variable = b;
}

double ReadChannelWord(double channel, double& variable) {
    uint8_t b[2];
    ReadItem(channel, b, 2);
    // The bytes 34 12 give 0x1234 = 4660.
    return variable = b[0] | b[1] << 8;
}

double ReadChannelLong(double channel, double& variable) {
    uint8_t b[4];
    ReadItem(channel, b, 4);
    return variable = GetLittle32(b);
}

double ReadChannelNumber(double channel, double& variable) {
    uint8_t b[8];
    ReadItem(channel, b, 8);
    // The first four bytes form the high word, matching the order WriteChannelNumber writes.
    uint64_t bits = uint64_t{GetLittle32(b)} << 32 | GetLittle32(b + 4);
    double value;
    std::memcpy(&value, &bits, 8);
    return variable = value;
}

int ReadChunkedLine(FILE* stream, char* buffer, int limit, int64_t& position) {
    constexpr int kChunk = 64;
    int stored = 0;
    for (;;) {
        // want is the smaller of 64 and the room left before limit.
        int want = limit - stored < kChunk ? limit - stored : kChunk;
        int got = static_cast<int>(std::fread(buffer + stored, 1, static_cast<size_t>(want), stream));
        position += got;
        if (got == 0) {
            // Nothing read and nothing stored means the stream was already at its end.
            if (stored == 0) return -1;
            buffer[stored] = 0;
            return stored;
        }
        const void* lf = std::memchr(buffer + stored, '\n', static_cast<size_t>(got));
        if (lf != nullptr) {
            int k = static_cast<int>(static_cast<const char*>(lf) - (buffer + stored));
            // back is zero or negative: the bytes read past the LF are handed back by seeking. If
            // 64 bytes were read with the LF at k = 9, back = -54, and position ends 10 bytes
            // further on, just past the LF.
            int back = k + 1 - got;
            // If the seek fails, position keeps the full chunk.
            if (back != 0 && fseeko(stream, back, SEEK_CUR) == 0) position += back;
            int end = stored + k;
            // The CR test also catches a CR stored by an earlier chunk, right before an LF that
            // opens this one.
            if (end > 0 && buffer[end - 1] == '\r') --end;
            buffer[end] = 0;
            return end;
        }
        stored += got;
        // A short chunk means the stream ended without an LF. Reaching limit cuts the line there,
        // and the rest stays in the stream for the next read.
        if (got < want || stored >= limit) {
            buffer[stored] = 0;
            return stored;
        }
    }
}

void ReadChannelLine(double channel, StringValue& variable) {
    constexpr int kLine = 1024;
    FileChannel& c = CheckedChannel(channel);
    char* buffer = variable.GetBuffer(kLine);
    // The buffer is cleared and recounted before any check, so variable is empty when the error is
    // raised.
    std::memset(buffer, 0, kLine + 1);
    variable.RecountLength();
    if (c.stream == nullptr) RaiseRuntimeError(kErrorFile);
    if (ReadChunkedLine(c.stream, buffer, kLine, c.position) < 0) RaiseRuntimeError(kErrorFile);
    // The length is taken from the terminator that ReadChunkedLine wrote.
    variable.RecountLength();
}

double ReadChannelLineNumber(double channel, double& variable) {
    StringValue line;
    ReadChannelLine(channel, line);
    return variable = TextToNumber(line.CStr());
}

void ReadChannelBytes(double channel, StringValue& variable, double count) {
    // Zero, negative and NaN counts give an empty string without checking the channel number at
    // all.
    if (!(count > 0.0)) {
        variable = "";
        return;
    }
    FileChannel& c = CheckedChannel(channel);
    if (c.stream == nullptr) RaiseRuntimeError(kErrorFile);
    // More than the file still holds is a short read: found before storage
    // for it is taken.
    struct stat st;
    int64_t here = ftello(c.stream);
    int fd = fileno(c.stream);
    // A count of 2147483647 or more fails outright. So does a count above the bytes left in a
    // regular file. For other streams, only the short fread below catches too large a count.
    if (count >= 2147483647.0 ||
        (fd >= 0 && here >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
         count > static_cast<double>(st.st_size - here))) {
        // position grows by the count here as well, except that 0 is added for counts of 9.0e18 or
        // more, whose conversion to int64_t could overflow.
        c.position += count >= 9.0e18 ? 0 : static_cast<int64_t>(count);
        RaiseRuntimeError(kErrorFile);
    }
    // count is below 2^31 here, so it fits; 3.9 reads 3 bytes.
    uint32_t n = static_cast<uint32_t>(count);
    char* buffer = variable.GetBuffer(n + 1);
    std::memset(buffer, 0, size_t{n} + 1);
    variable.RecountLength();
    c.position += n;
    // position has already grown by n before this read is tried.
    if (std::fread(buffer, 1, n, c.stream) != n) RaiseRuntimeError(kErrorFile);
    variable.RecountLength();
}
