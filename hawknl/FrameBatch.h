// Messages of a packet socket framed as they go on the wire (each behind
// its frame header, hawknl/FrameHeader.h), back to back, built one message
// at a time. Every frame is whole and no longer than a packet by the way it
// is built, so a batch is written (nlWriteFrameBatch) without a look at its
// bytes and without a copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "hawknl/FrameHeader.h"
#include "hawknl/NetLibrary.h"

namespace hawknl {

class FrameBatch {
public:
    // Room for a message of size bytes after the others, its frame header
    // written; the caller writes the size bytes. Null (nothing added) for a
    // size above NL_MAX_PACKET_LENGTH.
    char* Append(size_t size) {
        if (size > static_cast<size_t>(NL_MAX_PACKET_LENGTH)) return nullptr;
        if (capacity_ - size_ < kFrameHeaderBytes + size) Grow(kFrameHeaderBytes + size);
        char* frame = bytes_.get() + size_;
        WriteFrameHeader(frame, size);
        size_ += kFrameHeaderBytes + size;
        ++count_;
        return frame + kFrameHeaderBytes;
    }

    const char* Bytes() const { return bytes_.get(); }
    size_t Size() const { return size_; }
    size_t Capacity() const { return capacity_; }
    size_t Count() const { return count_; }
    // Forgets the messages; the room stays for the next ones unless
    // giveBackRoom.
    void Clear(bool giveBackRoom = false);

private:
    void Grow(size_t more);

    std::unique_ptr<char[]> bytes_;
    size_t size_ = 0;
    size_t capacity_ = 0;
    size_t count_ = 0;
};

}  // namespace hawknl
