/*
 * Cuts the bytes of fd_ into lines kept in pending_: Next hands out a buffered whole line first,
 * otherwise polls and reads once, and after end of input or a failed read gives the unterminated
 * rest once, then kEnded for good.
 */
#include "TypedLines.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

bool TypedLines::TakeLine(std::string& line) {
    size_t end = pending_.find('\n');
    if (end == std::string::npos) return false;
    line.assign(pending_, 0, end);
    pending_.erase(0, end + 1);
    return true;
}

TypedLines::Result TypedLines::Next(int waitMs, std::string& line) {
    if (TakeLine(line)) return Result::kLine;
    if (!ended_) {
        pollfd ready[2] = {{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        // Readiness of wakeFd_ alone leaves ready[0].revents at 0, so nothing is read and the call
        // returns kNone.
        if (poll(ready, wakeFd_ >= 0 ? 2 : 1, waitMs) <= 0 || ready[0].revents == 0) return Result::kNone;
        char bytes[4096];
        ssize_t n = read(fd_, bytes, sizeof bytes);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return Result::kNone;
        if (n > 0) {
            pending_.append(bytes, static_cast<size_t>(n));
            return TakeLine(line) ? Result::kLine : Result::kNone;
        }
        ended_ = true;
    }
    if (pending_.empty()) return Result::kEnded;
    line.swap(pending_);
    // The swap left line's old text in pending_; clearing it makes the next call return kEnded.
    pending_.clear();
    return Result::kLine;
}

TypedLines::Result TypedLines::Hold(int waitMs) {
    pollfd wake = {wakeFd_, POLLIN, 0};
    poll(&wake, wakeFd_ >= 0 ? 1 : 0, waitMs);
    return Result::kNone;
}
