/*
 * Writes a picture as an uncompressed 24-bit BMP. The whole file is assembled in memory first: two
 * headers of 14 and 40 bytes, then the pixel rows from the bottom up, each padded to a multiple of
 * 4 bytes. The file is then written in one call. Every fully transparent pixel is written as
 * black.
 */
#include "tools/assetgen/BmpFile.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include "core/LittleEndian.h"

namespace assetgen {

std::string WriteBmp(const std::string& path, const Bytes8& picture) {
    // A zero or negative size is refused before any header is built.
    if (picture.width <= 0 || picture.height <= 0) return "empty picture for " + path;
    // Each row holds 3 bytes per pixel, rounded up to a multiple of 4. For example, width 5 gives
    // 15 bytes, and (15 + 3) & ~3 = 16.
    const uint32_t stride = (static_cast<uint32_t>(picture.width) * 3 + 3) & ~3u;
    const uint32_t dataSize = stride * static_cast<uint32_t>(picture.height);
    std::vector<uint8_t> out;
    out.reserve(54 + dataSize);
    out.push_back('B');
    out.push_back('M');
    // The 54 is the 14-byte file header plus the 40-byte info header, which is also where the
    // pixel data starts.
    AppendLe32(out, 54 + dataSize);  // file size
    AppendLe16(out, 0);
    AppendLe16(out, 0);
    AppendLe32(out, 54);  // pixel data offset
    AppendLe32(out, 40);  // info header size
    AppendLe32(out, static_cast<uint32_t>(picture.width));
    AppendLe32(out, static_cast<uint32_t>(picture.height));  // positive: rows bottom-up
    AppendLe16(out, 1);   // planes
    AppendLe16(out, 24);  // bits per pixel
    AppendLe32(out, 0);   // no compression
    AppendLe32(out, dataSize);
    AppendLe32(out, 2835);  // 72 dpi
    AppendLe32(out, 2835);
    AppendLe32(out, 0);
    AppendLe32(out, 0);
    // The last picture row is written first, because a positive height in the header means the
    // rows are stored bottom-up.
    for (int y = picture.height - 1; y >= 0; --y) {
        size_t start = out.size();
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
            bool transparent = p[3] == 0;
            // BMP stores each pixel as blue, green, red, so the RGBA bytes are read in the order
            // 2, 1, 0.
            out.push_back(transparent ? 0 : p[2]);
            out.push_back(transparent ? 0 : p[1]);
            out.push_back(transparent ? 0 : p[0]);
        }
        while (out.size() - start < stride) out.push_back(0);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return "cannot open " + path + " for writing";
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // The stream is closed before its state is checked, so an error while flushing is reported as
    // well.
    file.close();
    if (!file) return "write error on " + path;
    return {};
}

}  // namespace assetgen
