// The list table of the RenderContext and the vertex-array draw that fills
// the lists or draws at once.
#include <algorithm>
#include <new>

#include "gl/DrawList.h"
#include "gl/FixedPoint.h"
#include "gl/RenderContext.h"

namespace {

// The array draw's own list; it keeps its storage between calls.
DrawList& ImmediateList() {
    static DrawList list;
    return list;
}

// The indices the index rule gives count vertices of the mode.
int32_t IndexCountOf(int32_t mode, int32_t count) {
    if (mode == 4) return count / 3 * 3;
    if (mode == 5 || mode == 6) return count > 2 ? (count - 2) * 3 : 0;
    return 0;
}

// The index rule of the modes: the triangle that vertex l completes.
void AppendTriangleOf(GrowList<int32_t>& indices, int32_t mode, int32_t l) {
    int32_t a = 0, b = 0, c = 0;
    if (mode == 4) {
        if (l % 3 != 2) return;
        a = l - 2, b = l - 1, c = l;
    } else if (mode == 5) {
        if (l < 2) return;
        if (l % 2 == 0) {
            a = l - 2, b = l - 1, c = l;
        } else {
            a = l - 1, b = l - 2, c = l;
        }
    } else if (mode == 6) {
        if (l < 2) return;
        a = 0, b = l - 1, c = l;
    } else {
        return;
    }
    indices.data[indices.count++] = a;
    indices.data[indices.count++] = b;
    indices.data[indices.count++] = c;
}

}  // namespace

int32_t RenderContext::GenerateLists(int32_t n) {
    GrowList<DrawList>& table = g_renderContext.lists;
    const int32_t oldCount = table.count;
    if (n <= 0) return oldCount;
    if (int64_t{oldCount} + n > INT32_MAX) throw std::bad_alloc();
    // The table grows as appends grow it, so a scene that makes its lists
    // one at a time copies the table O(n) times in all.
    table.GrowTo(oldCount + n);
    table.count = oldCount + n;
    return oldCount;
}

int32_t RenderContext::BeginList(int32_t k) {
    RenderContext& rc = g_renderContext;
    if (k < 0 || k >= rc.lists.count) {
        // Recording goes on into nothing: the arrays of this list are
        // neither drawn nor kept.
        rc.recordingList = kDiscardRecording;
        return k;
    }
    DrawList& list = rc.lists.data[k];
    list.vertices.count = 0;
    list.indices.count = 0;
    rc.recordingList = k;
    return k;
}

void RenderContext::EndList() {
    g_renderContext.recordingList = -1;
}

void RenderContext::CallLists(int32_t first, int32_t count) {
    RenderContext& rc = g_renderContext;
    const int64_t begin = std::max<int64_t>(first, 0);
    const int64_t end = std::min<int64_t>(int64_t{first} + count, rc.lists.count);
    for (int64_t k = begin; k < end; ++k) DrawList::Draw(rc.lists.data[k]);
}

void RenderContext::DrawArrays(int32_t mode, int32_t count, const float* data, int32_t hasZ, int32_t hasNormal,
                               int32_t hasTexture, int32_t hasColour, int32_t colourSlots) {
    RenderContext& rc = g_renderContext;
    // While a list is recorded the array is built straight into it: a
    // model's triangles are never held twice.
    const bool recording = rc.recordingList >= 0 && rc.recordingList < rc.lists.count;
    DrawList& list = recording ? rc.lists.data[rc.recordingList] : ImmediateList();
    if (count < 0 || data == nullptr) count = 0;
    if (int64_t{count} * 3 > INT32_MAX - 1024) throw std::bad_alloc();

    list.indices.Reserve(IndexCountOf(mode, count));
    list.indices.count = 0;
    list.vertices.Reserve(count);
    list.vertices.count = count;
    list.hasTexture = hasTexture;
    list.hasColor = hasColour;
    list.hasNormal = hasNormal;

    const float* p = data;
    for (int32_t l = 0; l < count; ++l) {
        AppendTriangleOf(list.indices, mode, l);
        ListVertex& v = list.vertices.data[l];
        v = ListVertex{};
        v.x = FloatToFixed(*p++);
        v.y = FloatToFixed(*p++);
        if (hasZ) v.z = FloatToFixed(*p++);
        if (hasNormal) {
            v.normalX = FloatToFixed(*p++);
            v.normalY = FloatToFixed(*p++);
            if (hasZ) v.normalZ = FloatToFixed(*p++);
        }
        const int32_t u = FloatToFixed(*p++);
        const int32_t tv = FloatToFixed(*p++);
        if (hasTexture) {
            v.u = u;
            v.v = tv;
        }
        v.red = v.green = v.blue = kFixedOne;
        if (hasColour || colourSlots) {
            if (hasColour) {
                v.red = FloatToFixed(p[0]);
                v.green = FloatToFixed(p[1]);
                v.blue = FloatToFixed(p[2]);
            }
            p += 4;
        }
    }

    if (recording || rc.recordingList == kDiscardRecording) return;
    DrawList::Draw(list);
}
