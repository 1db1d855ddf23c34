#include "files/MappedBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace {

// A buffer that grows a piece at a time takes an eighth more than it needs,
// so a file written in stdio's pieces is moved a few dozen times, not once
// a piece, and the memory mapped stays close to the content.
constexpr size_t kGrowthDivisor = 8;

// size rounded up to whole pages; 0 when that does not fit in a size_t.
size_t WholePages(size_t size) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    if (size > SIZE_MAX - page) return 0;
    return (size + page - 1) / page * page;
}

}  // namespace

MappedBuffer::~MappedBuffer() { Release(); }

bool MappedBuffer::Extend(size_t size) {
    if (size <= mapped_) {
        size_ = std::max(size_, size);
        return true;
    }
    const size_t needed = WholePages(size);
    if (needed == 0) return false;
    const size_t generous = std::max(needed, WholePages(mapped_ + mapped_ / kGrowthDivisor));
    for (const size_t length : {generous, needed}) {
        void* data = mapped_ == 0
                         ? mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                         : mremap(data_, mapped_, length, MREMAP_MAYMOVE);
        if (data != MAP_FAILED) {
            data_ = static_cast<char*>(data);
            mapped_ = length;
            size_ = size;
            return true;
        }
    }
    return false;
}

void MappedBuffer::Release() {
    if (data_ != nullptr) munmap(data_, mapped_);
    data_ = nullptr;
    size_ = 0;
    mapped_ = 0;
}
