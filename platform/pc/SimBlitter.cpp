// The PC board's blitter. The register values are those of the display
// driver: raster operation in the low byte of 0x30 (0xF0 fill with the colour
// of 0x24, 0xCC copy, 0xAA leave the destination), bit 0x800 of 0x30 a keyed
// copy with the key in its top 16 bits, size in 0x2C (width low, height high
// half-word), byte address = address register + 2 when bit 4 of the control
// register is set, rows advancing by the stride registers.
#include "platform/pc/SimBlitter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/DeviceCatalogue.h"
#include "platform/PhysicalMemory.h"
#include "platform/Registers.h"

namespace platform {
namespace {

constexpr uint32_t kFrameBuffers[] = {kFrontBufferPhys, kBackBufferPhys};

#ifdef NDEBUG
bool g_strict = false;
#else
bool g_strict = true;
#endif

uint32_t g_registers[kBlitterSize / 4];

uint32_t Reg(uint32_t offset) { return g_registers[offset >> 2]; }

// A rectangle of 16-bit pixels in physical memory.
struct Area {
    uint64_t start;   // byte address of the first pixel
    uint64_t stride;  // bytes from row to row
    uint64_t width;   // pixels per row
    uint64_t height;  // rows
    uint64_t End() const { return start + (height - 1) * stride + width * 2; }
};

Area DestinationArea(uint32_t size) {
    return {(Reg(kBlitDstAddress) & ~3u) + ((Reg(kBlitDstControl) & kBlitOddPixelFlag) ? 2u : 0u), Reg(kBlitDstStride),
            size & 0xFFFF, size >> 16};
}

Area SourceArea(uint32_t size) {
    return {(Reg(kBlitSrcAddress) & ~3u) + ((Reg(kBlitSrcControl) & kBlitOddPixelFlag) ? 2u : 0u), Reg(kBlitSrcStride),
            size & 0xFFFF, size >> 16};
}

bool InsideBank(const Area& a) {
    return a.start >= kUpperMemoryPhys && a.End() <= uint64_t{kUpperMemoryPhys} + kUpperMemoryBytes;
}

[[noreturn]] void Stop(const char* what, const Area& a) {
    std::fprintf(stderr,
                 "blitter: %s: address 0x%llx, stride %llu, %llu x %llu pixels (raster op 0x%x)\n", what,
                 static_cast<unsigned long long>(a.start), static_cast<unsigned long long>(a.stride),
                 static_cast<unsigned long long>(a.width), static_cast<unsigned long long>(a.height),
                 Reg(kBlitRasterOp));
    std::abort();
}

// Whether the written area is sound: inside the bank, rows that do not run
// into each other, and when it touches a frame buffer, wholly inside it with
// every row inside one screen row.
const char* CheckDestination(const Area& a) {
    if (!InsideBank(a)) return "write outside the memory bank";
    if (a.height > 1 && a.width * 2 > a.stride) return "rows overlap";
    for (uint32_t fb : kFrameBuffers) {
        const uint64_t fbEnd = uint64_t{fb} + kFrameBufferBytes;
        if (a.End() <= fb || a.start >= fbEnd) continue;
        if (a.start < fb || a.End() > fbEnd) return "write across the edge of a frame buffer";
        if (a.stride == kFrameRowBytes && (a.start - fb) % kFrameRowBytes + a.width * 2 > kFrameRowBytes) {
            return "write past the end of a screen row";
        }
    }
    return nullptr;
}

uint16_t* Pixels(uint64_t address) {
    return reinterpret_cast<uint16_t*>(PhysMap(static_cast<uint32_t>(address), 2));
}

// The first row pixel by pixel, the others copied from it.
void Fill(const Area& dst, uint16_t colour) {
    uint16_t* first = Pixels(dst.start);
    std::fill_n(first, dst.width, colour);
    for (uint64_t r = 1; r < dst.height; ++r) std::memmove(Pixels(dst.start + r * dst.stride), first, dst.width * 2);
}

void Copy(const Area& dst, const Area& src) {
    for (uint64_t r = 0; r < dst.height; ++r) {
        std::memmove(Pixels(dst.start + r * dst.stride), Pixels(src.start + r * src.stride), dst.width * 2);
    }
}

// Eight pixels at a time, then the rest one by one.
using Pixels8 = uint16_t __attribute__((vector_size(16)));

void CopyKeyedRow(uint16_t* d, const uint16_t* s, uint64_t width, uint16_t key) {
    const Pixels8 keys = {key, key, key, key, key, key, key, key};
    uint64_t i = 0;
    for (; i + 8 <= width; i += 8) {
        Pixels8 source, destination;
        std::memcpy(&source, s + i, sizeof source);
        std::memcpy(&destination, d + i, sizeof destination);
        const Pixels8 transparent = reinterpret_cast<Pixels8>(source == keys);
        destination = (destination & transparent) | (source & ~transparent);
        std::memcpy(d + i, &destination, sizeof destination);
    }
    for (; i < width; ++i) {
        if (s[i] != key) d[i] = s[i];
    }
}

void CopyKeyed(const Area& dst, const Area& src, uint16_t key) {
    for (uint64_t r = 0; r < dst.height; ++r) {
        CopyKeyedRow(Pixels(dst.start + r * dst.stride), Pixels(src.start + r * src.stride), dst.width, key);
    }
}

void RunOperation() {
    const uint32_t op = Reg(kBlitRasterOp);
    const uint32_t rop = op & 0xFF;
    const uint32_t size = Reg(kBlitSize);
    if (rop == 0xAA) return;
    const Area dst = DestinationArea(size);
    if (rop != 0xF0 && rop != 0xCC) {
        if (g_strict) Stop("unknown operation", dst);
        std::fprintf(stderr, "blitter: unknown raster operation 0x%x ignored\n", op);
        return;
    }
    if (dst.width == 0 || dst.height == 0) return;
    if (const char* fault = CheckDestination(dst)) {
        if (g_strict) Stop(fault, dst);
        std::fprintf(stderr, "blitter: %s\n", fault);
        if (!InsideBank(dst)) return;
    }
    if (rop == 0xF0) {
        Fill(dst, static_cast<uint16_t>(Reg(kBlitForeground)));
        return;
    }
    const Area src = SourceArea(size);
    if (!InsideBank(src)) {
        if (g_strict) Stop("read outside the memory bank", src);
        std::fprintf(stderr, "blitter: read outside the memory bank\n");
        return;
    }
    if (op & kBlitKeyedFlag) CopyKeyed(dst, src, static_cast<uint16_t>(op >> 16));
    else Copy(dst, src);
}

}  // namespace

void SetBlitterStrict(bool strict) { g_strict = strict; }
bool BlitterStrict() { return g_strict; }

const void* BlitterBlockAddress() { return reinterpret_cast<const void*>(uintptr_t{kBlitterBase}); }

// The operation has always finished by the time anyone looks: never busy.
uint32_t BlitRead32(uint32_t offset) {
    offset &= 0xFC;
    if (offset == kBlitRun) return 0;
    return Reg(offset);
}

void BlitWrite32(uint32_t offset, uint32_t value) {
    offset &= 0xFC;
    if (offset == kBlitRun) {
        if (value & 1) RunOperation();
        return;
    }
    g_registers[offset >> 2] = value;
}

}  // namespace platform
