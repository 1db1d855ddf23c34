// Messages of a packet socket framed as they go on the wire ('N', 'L', a
// big-endian 16-bit length, the message), back to back, built one message
// at a time. Every frame is whole and no longer than a packet by the way it
// is built, so a batch is written (nlWriteFrameBatch) without a look at its
// bytes and without a copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "hawknl/NetLibrary.h"

namespace hawknl {

class FrameBatch {
public:
    // Room for a message of size bytes after the others, its frame header
    // written; the caller writes the size bytes. Null (nothing added) for a
    // size above NL_MAX_PACKET_LENGTH.
    char* Append(size_t size) {
        if (size > static_cast<size_t>(NL_MAX_PACKET_LENGTH)) return nullptr;
        if (capacity_ - size_ < 4 + size) Grow(4 + size);
        char* frame = bytes_.get() + size_;
        frame[0] = 'N';
        frame[1] = 'L';
        frame[2] = static_cast<char>(size >> 8);
        frame[3] = static_cast<char>(size & 0xFF);
        size_ += 4 + size;
        ++count_;
        return frame + 4;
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
