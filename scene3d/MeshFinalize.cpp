// Quantisation of a mesh's build entries into packed vertices.
#include <cmath>
#include <unordered_map>

#include "scene3d/MeshObject.h"
#include "scene3d/NormalTable.h"

namespace {

struct AxisRange {
    float low = 0, high = 0;
    bool any = false;
    void Take(float value) {
        // NaN and infinite coordinates stay out of the range, so the scale
        // of a frame stays finite.
        if (!std::isfinite(value)) return;
        if (!any) {
            low = high = value;
            any = true;
            return;
        }
        if (value < low) low = value;
        if (value > high) high = value;
    }
};

// q = position / scale + origin as a byte: 255 from 255.0 up, the truncated
// value below, 0 for negative values and NaN.
uint8_t QuantisedByte(float position, float scale, float origin) {
    const float q = position / scale + origin;
    if (q >= 255.0f) return 255;
    if (!(q > 0.0f)) return 0;
    return static_cast<uint8_t>(q);
}

// The colour table with an index beside it: the first position of each word.
class ColourIndex {
public:
    explicit ColourIndex(std::vector<uint32_t>& table) : table_(table) {
        for (size_t i = 0; i < table.size(); ++i) positions_.emplace(table[i], i);
    }
    // The word's first position, appended when new; as a byte (mod 256).
    uint8_t Of(uint32_t word) {
        auto found = positions_.find(word);
        if (found != positions_.end()) return static_cast<uint8_t>(found->second);
        positions_.emplace(word, table_.size());
        table_.push_back(word);
        return static_cast<uint8_t>(table_.size() - 1);
    }

private:
    std::vector<uint32_t>& table_;
    std::unordered_map<uint32_t, size_t> positions_;
};

void FinalizeFrame(MeshFrame& frame, ColourIndex& colourIndex, MeshObject* takesTexture) {
    frame.packed.clear();
    AxisRange range[3];
    for (const MeshVertex& entry : frame.build) {
        if (IsCommandWord(entry.word)) continue;
        range[0].Take(entry.x);
        range[1].Take(entry.y);
        range[2].Take(entry.z);
    }
    for (int a = 0; a < 3; ++a) {
        float scale = (range[a].high - range[a].low) / 255.0f;
        if (scale == 0.0f) scale = 1.0f;
        frame.scale[a] = scale;
        frame.origin[a] = -range[a].low / scale;
    }
    frame.packed.reserve(frame.build.size());
    for (const MeshVertex& entry : frame.build) {
        PackedVertex p = {};
        p.colourIndex = colourIndex.Of(entry.word);
        if (!IsCommandWord(entry.word)) {
            p.normal = NearestNormal({entry.normalX, entry.normalY, entry.normalZ});
            p.x = QuantisedByte(entry.x, frame.scale[0], frame.origin[0]);
            p.y = QuantisedByte(entry.y, frame.scale[1], frame.origin[1]);
            p.z = QuantisedByte(entry.z, frame.scale[2], frame.origin[2]);
        }
        if (takesTexture != nullptr) {
            takesTexture->u.push_back(entry.u);
            takesTexture->v.push_back(entry.v);
        }
        frame.packed.push_back(p);
    }
    frame.build.clear();
}

}  // namespace

void MeshObject::Finalize() {
    std::vector<float>().swap(u);
    std::vector<float>().swap(v);
    ColourIndex colourIndex(colours);
    for (size_t f = 0; f < frames.size(); ++f) {
        MeshFrame& frame = frames[f];
        if (f == 0) {
            u.reserve(frame.build.size());
            v.reserve(frame.build.size());
        }
        FinalizeFrame(frame, colourIndex, f == 0 ? this : nullptr);
    }
    normalsFinal = 0;
}
