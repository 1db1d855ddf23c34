// The whole messages a packet socket has received and not handed out yet,
// in order. Their bytes lie back to back in one buffer: taking a message in
// costs no allocation of its own, and one emptied keeps a little room for
// the next read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace hawknl {

class FrameQueue {
public:
    bool empty() const { return next_ == ends_.size(); }
    size_t size() const { return ends_.size() - next_; }
    // The oldest message; valid until the queue changes.
    std::string_view front() const {
        size_t start = next_ == 0 ? 0 : ends_[next_ - 1];
        return std::string_view(bytes_.data() + start, ends_[next_] - start);
    }
    void pop_front() {
        if (++next_ == ends_.size()) Clear();
    }
    void push_back(const void* data, size_t size) {
        if (next_ > 0) Compact();
        bytes_.append(static_cast<const char*>(data), size);
        ends_.push_back(bytes_.size());
    }
    // Room for messages of up to size bytes more, taken at once rather than
    // grown message by message.
    void Reserve(size_t size) {
        if (next_ > 0) Compact();
        bytes_.reserve(bytes_.size() + size);
    }
    void Clear() {
        next_ = 0;
        ends_.clear();
        if (bytes_.capacity() > kKeptBytes) {
            std::string().swap(bytes_);
        } else {
            bytes_.clear();
        }
    }

private:
    // Room an emptied queue keeps.
    static constexpr size_t kKeptBytes = 16 * 1024;

    // Drops the messages handed out already.
    void Compact() {
        size_t start = ends_[next_ - 1];
        bytes_.erase(0, start);
        ends_.erase(ends_.begin(), ends_.begin() + static_cast<std::ptrdiff_t>(next_));
        for (size_t& end : ends_) end -= start;
        next_ = 0;
    }

    std::string bytes_;          // the messages back to back
    std::vector<size_t> ends_;   // where each message ends in bytes_
    size_t next_ = 0;            // the first message not handed out
};

}  // namespace hawknl
