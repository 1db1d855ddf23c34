// The upper memory allocator: the 32 MB bank at physical 0x2000000 handed out
// in 1 KB pages, so that every block has a physical address the blitter can
// use. A page table holds, on the head page of every run, the run's length in
// pages; every other page reads 0. The frame buffers and two further areas
// are fixed runs reserved at start.
#pragma once

#include <cstdint>

#include "platform/DeviceCatalogue.h"

constexpr uint32_t kUpperPageSize = 1024;
constexpr int32_t kUpperPageCount = 32768;
static_assert(kUpperPageSize * kUpperPageCount == platform::kUpperMemoryBytes, "the pages cover the bank");

// Brings the allocator up (maps the bank, clears the table, reserves the
// fixed runs); does nothing when it is already up.
void InitUpperMemory();
// Takes the allocator down; the mapping stays, allocations are forgotten at
// the next InitUpperMemory.
void CloseUpperMemory();

// First fit of whole pages; null (with "UpperMalloc out of mem!") when no gap
// is long enough, for a size of 0, or while the allocator is down.
void* UpperMalloc(uint32_t size);
// UpperMalloc, then the first size bytes set to 0.
void* UpperMallocZeroed(uint32_t size);
// Frees the run whose head page holds p. Pointers outside the bank and the
// fixed runs are refused with a message on standard error.
void UpperFree(void* p);
// Bytes of the run whose head page holds p, 0 for a page that heads no run,
// -1 (with a message) for a pointer outside the bank.
int32_t GetUpperSize(const void* p);
// Physical address of a pointer into the bank (no check).
uint32_t UpperVirtToPhys(const void* p);
// Where the bank is mapped; null while the allocator is down.
uint8_t* GetUpperBase();
// Pages held by runs, the fixed ones included; 0 while the allocator is down.
int32_t UpperPagesInUse();
