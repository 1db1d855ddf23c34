// Bytes held in anonymous memory mapped for them alone: the content of a
// file being saved, which may be as large as the file. Growing moves the
// mapping instead of copying the bytes, so two copies are never held at
// once, and memory or address space (ulimit -v) running out is reported as
// false, never thrown. Bytes not yet written read as zero. One owner; the
// memory goes back to the system at Release or when the buffer goes.
#pragma once

#include <cstddef>

class MappedBuffer {
public:
    MappedBuffer() = default;
    ~MappedBuffer();
    MappedBuffer(const MappedBuffer&) = delete;
    MappedBuffer& operator=(const MappedBuffer&) = delete;

    // Makes the buffer size bytes long when it is shorter (its bytes stay,
    // the new ones are zero; Data may move). False, the buffer unchanged,
    // when the memory cannot be had.
    bool Extend(size_t size);

    // Gives the memory back; the buffer is then empty.
    void Release();

    char* Data() { return data_; }
    const char* Data() const { return data_; }
    size_t Size() const { return size_; }

private:
    char* data_ = nullptr;
    size_t size_ = 0;
    size_t mapped_ = 0;  // whole pages, at least size_; the bytes past size_ are zero
};
