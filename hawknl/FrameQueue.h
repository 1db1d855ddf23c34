// The whole messages a packet socket has received and not handed out yet,
// in order. They lie in one buffer that the socket reads into: a message
// that arrived whole stays where the read put it, and taking one in costs
// no allocation of its own. The buffer is a receive block (ReceiveBlocks.h)
// unless a queue needs more: an emptied queue gives it back for the next
// read of any socket.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "hawknl/ReceiveBlocks.h"

namespace hawknl {

class FrameQueue {
public:
    bool empty() const { return next_ == spans_.size(); }
    size_t size() const { return spans_.size() - next_; }
    // The oldest message; valid until the queue changes.
    std::string_view front() const {
        const Span& span = spans_[next_];
        return std::string_view(buffer_.get() + span.start, span.size);
    }
    void pop_front() {
        if (++next_ == spans_.size()) Clear();
    }
    // Hands the oldest messages, up to count, to take (data, size) until it
    // returns false, and drops each one handed; how many it was. take must
    // leave the queue alone.
    template <typename Take>
    size_t TakeFront(size_t count, Take take) {
        size_t first = next_;
        size_t end = spans_.size() - next_ > count ? next_ + count : spans_.size();
        const char* bytes = buffer_.get();
        const Span* spans = spans_.data();
        size_t at = first;
        while (at < end) {
            const Span& span = spans[at++];
            if (!take(bytes + span.start, span.size)) break;
        }
        next_ = at;
        if (next_ == spans_.size()) Clear();
        return at - first;
    }
    // Appends a message: one lying in the bytes a read put in (Received)
    // stays there, any other is copied in. A copy moves no bytes already
    // in the queue while there is room for it.
    void push_back(const void* data, size_t size) {
        if (size > 0 && Holds(data, size)) {
            PushHeld(data, size);
            return;
        }
        Grow(size);
        if (size > 0) std::memcpy(buffer_.get() + used_, data, size);
        spans_.push_back({used_, size});
        used_ += size;
    }
    // Whether size bytes at data lie in what reads put in the queue.
    bool Holds(const void* data, size_t size) const {
        auto offset = reinterpret_cast<uintptr_t>(data) - reinterpret_cast<uintptr_t>(buffer_.get());
        return buffer_ && offset <= used_ && size <= used_ - offset;
    }
    // Appends a message that lies in what reads put in the queue (Holds).
    void PushHeld(const void* data, size_t size) {
        spans_.push_back({static_cast<size_t>(static_cast<const char*>(data) - buffer_.get()), size});
    }
    // Room for a read of up to size bytes, the messages handed out dropped
    // first; Received then takes the n bytes the read put there, for
    // push_back to point into. Asking for a whole message more than the
    // read lets a message completed from earlier reads be copied in without
    // moving the read's bytes.
    char* ReceiveSpace(size_t size) {
        if (next_ > 0) Compact();
        Grow(size);
        return buffer_.get() + used_;
    }
    void Received(size_t n) { used_ += n; }
    void Clear() {
        next_ = 0;
        spans_.clear();
        used_ = 0;
        Release();
    }
    ~FrameQueue() { Release(); }
    FrameQueue() = default;
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

private:
    struct Span {
        size_t start;
        size_t size;
    };

    // Makes room for size bytes after the used ones.
    void Grow(size_t size) {
        if (capacity_ - used_ >= size) return;
        size_t capacity = std::max(used_ + size, capacity_ * 2);
        std::unique_ptr<char[]> bigger;
        if (capacity <= kReceiveBlockBytes) {
            bigger = TakeReceiveBlock();
            capacity = kReceiveBlockBytes;
        } else {
            bigger.reset(new char[capacity]);
        }
        if (used_ > 0) std::memcpy(bigger.get(), buffer_.get(), used_);
        Release();
        buffer_ = std::move(bigger);
        capacity_ = capacity;
    }

    // Lets the buffer go: a receive block back to the thread's.
    void Release() {
        if (capacity_ == kReceiveBlockBytes) GiveBackReceiveBlock(std::move(buffer_));
        buffer_.reset();
        capacity_ = 0;
    }

    // Drops the messages handed out already, and the bytes before the
    // first one left (a message copied in may lie after later ones).
    void Compact() {
        size_t start = used_;
        for (size_t i = next_; i < spans_.size(); ++i) start = std::min(start, spans_[i].start);
        std::memmove(buffer_.get(), buffer_.get() + start, used_ - start);
        used_ -= start;
        spans_.erase(spans_.begin(), spans_.begin() + static_cast<std::ptrdiff_t>(next_));
        for (Span& span : spans_) span.start -= start;
        next_ = 0;
    }

    std::unique_ptr<char[]> buffer_;
    size_t capacity_ = 0;
    size_t used_ = 0;           // bytes of the buffer in use, from its start
    std::vector<Span> spans_;   // the messages in order
    size_t next_ = 0;           // the first message not handed out
};

}  // namespace hawknl
