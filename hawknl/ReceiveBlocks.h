// The memory packet sockets read into. A socket's queue holds a block only
// while messages wait in it; when it empties, the block goes back to those
// kept by the thread for its next reads. Handed back to the allocator
// instead, a busy connection's block would be unmapped and faulted in again
// for every read.
#pragma once

#include <cstddef>
#include <memory>

namespace hawknl {

// Bytes one read takes at most: a busy connection's messages come in with
// few system calls.
constexpr size_t kReceiveBytes = 64 * 1024;
// A block holds one read and a whole message more (the largest frame), so a
// message completed from earlier reads can be copied in after the read's
// bytes.
constexpr size_t kReceiveBlockBytes = kReceiveBytes + 16 * 1024;
// Blocks a thread always keeps for its next reads.
constexpr size_t kKeptReceiveBlocks = 16;
// Blocks a thread keeps at most: one for each socket of a busy pass over
// many connections, each holding a read at once. Beyond kKeptReceiveBlocks,
// those that stayed unused through kReceiveBlockUsesBetweenChecks takes and
// gives back are freed.
constexpr size_t kMostKeptReceiveBlocks = 128;
constexpr size_t kReceiveBlockUsesBetweenChecks = 1024;

// A block of kReceiveBlockBytes: one the thread kept, else a new one.
std::unique_ptr<char[]> TakeReceiveBlock();
// Keeps a block of kReceiveBlockBytes for the thread's next reads, or frees
// it when the thread keeps the most it may.
void GiveBackReceiveBlock(std::unique_ptr<char[]> block);
// Blocks the calling thread keeps now.
size_t KeptReceiveBlocks();

}  // namespace hawknl
