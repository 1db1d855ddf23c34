// The eight numbered file channels of the game language.
//
// Raw values on a channel are little-endian: byte, 16-bit word, 32-bit long;
// an 8-byte number is the double as two little-endian 32-bit words, the one
// holding sign and exponent first (1.0 is 00 00 F0 3F 00 00 00 00). Misuse
// ends the program: error 7 for a bad channel number, error 3 for a channel
// without a file, a short read or an incomplete write.
#pragma once

#include <cstdint>
#include <cstdio>

class StringValue;

struct FileChannel {
    FILE* stream = nullptr;
    int64_t size = 0;      // file length taken at an open for reading
    int64_t position = 0;  // bytes consumed by reads since the open
    bool writing = false;

    // Closes any stream, then opens name for reading as OpenChannel does and
    // records its size. 1 or 0.
    int OpenRead(const char* name);
    // Closes the stream if any and clears the record; false when closing a
    // written file failed (its data may be lost).
    bool Close();
};

constexpr int kChannelCount = 8;
extern FileChannel g_fileChannels[kChannelCount];

double OpenChannel(double channel, const StringValue& name, double mode);
void CloseChannel(double channel);
// Closes every channel, 7 down to 0; runs at process exit.
void CloseAllChannels();
double IsEndOfChannel(double channel);

void WriteChannelByte(double channel, double value);
void WriteChannelWord(double channel, double value);
void WriteChannelLong(double channel, double value);
void WriteChannelNumber(double channel, double value);
void WriteChannelString(double channel, const StringValue& text);
void WriteChannelLine(double channel, const StringValue& text);
void WriteChannelNumberLine(double channel, double value);

double ReadChannelByte(double channel, double& variable);
double ReadChannelWord(double channel, double& variable);
double ReadChannelLong(double channel, double& variable);
double ReadChannelNumber(double channel, double& variable);
void ReadChannelLine(double channel, StringValue& variable);
double ReadChannelLineNumber(double channel, double& variable);
void ReadChannelBytes(double channel, StringValue& variable, double count);

// Reads one line from stream into buffer (room for limit + 1 bytes) in
// chunks of 64 bytes, leaving the stream right after the line's LF; a CR
// before the LF is dropped. Stops after limit bytes without an LF. Adds the
// bytes consumed to position. Returns the bytes stored before the line's
// end, or -1 when the stream was already at its end. Shared by the channel,
// INI and line-file readers.
int ReadChunkedLine(FILE* stream, char* buffer, int limit, int64_t& position);
