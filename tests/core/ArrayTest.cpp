/*
 * Checks how NumberArray, StringArray and ByteArray lay out and keep their elements. A table of
 * DIM cases fixes the stored sizes, the strides, the dimension count and the capacity. For number
 * arrays the capacity is total / 8 * 8 + 8; for string and byte arrays it is total / 64 * 64 + 64.
 * Death tests check that an access outside the shape ends with runtime error 9 and that storage
 * too large to get ends with error 7. The remaining tests cover storage reuse on a later DIM,
 * REDIM keeping overlapping elements, assignment and copies, DimFromList and GetBound.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RuntimeErrorExpect.h"
#include "core/ByteArray.h"
#include "core/NumberArray.h"
#include "core/StringArray.h"
#include "support/TestNames.h"

namespace {

// ---------------------------------------------------------------- DIM shapes

struct ShapeCase {
    // Sizes as the program passes them: fractions, negatives and zeros are included to check how
    // DIM truncates and stores them.
    double sizes[4];
    int32_t numberCapacity;  // string and byte arrays: total / 64 * 64 + 64
    // Expected capacity for string and byte arrays; for {100, 0, 0, 0} it is 100 / 64 * 64 + 64 =
    // 128.
    int32_t listCapacity;
    bool isInline;
    int32_t dimensionCount;
    // Sizes as DIM keeps them: fractions are truncated toward zero, a negative first size becomes
    // 0 and a negative later size is kept.
    int32_t stored[4];
    // Expected stride1..stride3; each stride is the previous one times the next size, with zero or
    // negative sizes counted as 1, so {5, 0, 3} gives 5, 5, 15.
    int32_t strides[3];
};

// Googletest calls this overload to show a failing parameter by its sizes.
void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << "DIM(" << c.sizes[0] << ", " << c.sizes[1] << ", " << c.sizes[2] << ", " << c.sizes[3] << ")";
}

// "10_0_0_0" for the sizes 10, 0, 0, 0.
template <typename Number>
std::string SizesName(const Number (&values)[4]) {
    std::string name;
    for (Number v : values) name += (name.empty() ? "" : "_") + testsupport::TestNamePart(static_cast<double>(v));
    return name;
}

// The capacity is passed in separately because number arrays round by 8 while string and byte
// arrays round by 64.
void ExpectShape(const ArrayShape& shape, const ShapeCase& c, int32_t capacity) {
    EXPECT_EQ(shape.capacity, capacity);
    EXPECT_EQ(shape.dimensionCount, c.dimensionCount);
    EXPECT_EQ(shape.size0, c.stored[0]);
    EXPECT_EQ(shape.size1, c.stored[1]);
    EXPECT_EQ(shape.size2, c.stored[2]);
    EXPECT_EQ(shape.size3, c.stored[3]);
    EXPECT_EQ(shape.stride1, c.strides[0]);
    EXPECT_EQ(shape.stride2, c.strides[1]);
    EXPECT_EQ(shape.stride3, c.strides[2]);
}

class DimShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(DimShapeTest, NumberArray) {
    const ShapeCase& c = GetParam();
    NumberArray a;
    a.Dim(c.sizes[0], c.sizes[1], c.sizes[2], c.sizes[3]);
    ExpectShape(a.shape, c, c.numberCapacity);
    EXPECT_EQ(a.IsInline(), c.isInline);
    // Every slot up to the capacity is checked, padding included, so DIM must zero more than the
    // total; for DIM(10) that is all 16 inline slots.
    for (int32_t n = 0; n < a.shape.capacity; ++n) ASSERT_EQ(a.data[n], 0.0);
}

TEST_P(DimShapeTest, StringArray) {
    const ShapeCase& c = GetParam();
    StringArray s;
    s.Dim(c.sizes[0], c.sizes[1], c.sizes[2], c.sizes[3]);
    ExpectShape(s.shape, c, c.listCapacity);
    // Each string up to the capacity must be empty, not just the first size0 strings.
    for (int32_t n = 0; n < s.shape.capacity; ++n) ASSERT_EQ(s.data[n].Length(), 0u);
}

TEST_P(DimShapeTest, ByteArray) {
    const ShapeCase& c = GetParam();
    ByteArray b;
    b.Dim(c.sizes[0], c.sizes[1], c.sizes[2], c.sizes[3]);
    ExpectShape(b.shape, c, c.listCapacity);
    for (int32_t n = 0; n < b.shape.capacity; ++n) ASSERT_EQ(b.data[n], 0);
}

// For example, DIM(2, 3, 4, 5) has total 120, so the number capacity is 120 / 8 * 8 + 8 = 128 and
// the strides are 2, 6 and 24. DIM(16) gives a capacity of 24 and already leaves inline storage.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DimShapeTest,
    ::testing::Values(
        ShapeCase{{10, 0, 0, 0}, 16, 64, true, 1, {10, 0, 0, 0}, {10, 0, 0}},
        ShapeCase{{15, 0, 0, 0}, 16, 64, true, 1, {15, 0, 0, 0}, {15, 0, 0}},
        ShapeCase{{16, 0, 0, 0}, 24, 64, false, 1, {16, 0, 0, 0}, {16, 0, 0}},
        ShapeCase{{64, 0, 0, 0}, 72, 128, false, 1, {64, 0, 0, 0}, {64, 0, 0}},
        ShapeCase{{0, 0, 0, 0}, 8, 64, true, 0, {0, 0, 0, 0}, {0, 0, 0}},
        ShapeCase{{0.5, 0, 0, 0}, 8, 64, true, 0, {0, 0, 0, 0}, {0, 0, 0}},
        ShapeCase{{-4, 5, 0, 0}, 8, 64, true, 2, {0, 5, 0, 0}, {0, 0, 0}},
        ShapeCase{{5, 3, 0, 0}, 16, 64, true, 2, {5, 3, 0, 0}, {5, 15, 0}},
        // A negative size counts as 1 in the total; every access fails.
        ShapeCase{{5, -3, 0, 0}, 8, 64, true, 2, {5, -3, 0, 0}, {5, 5, 0}},
        // A zero size inside the shape steps as 1, so (i, 0, k) stay distinct.
        ShapeCase{{5, 0, 3, 0}, 16, 64, true, 3, {5, 0, 3, 0}, {5, 5, 15}},
        ShapeCase{{7, 0, 0, 2}, 16, 64, true, 4, {7, 0, 0, 2}, {7, 7, 7}},
        ShapeCase{{2, 3, 4, 5}, 128, 128, false, 4, {2, 3, 4, 5}, {2, 6, 24}},
        ShapeCase{{2.9, 3.5, 0, 0}, 16, 64, true, 2, {2, 3, 0, 0}, {2, 6, 0}},
        ShapeCase{{100, 0, 0, 0}, 104, 128, false, 1, {100, 0, 0, 0}, {100, 0, 0}}),
    [](const auto& info) { return "Dim_" + SizesName(info.param.sizes); });

// --------------------------------------------------------- element access

TEST(NumberArray, ElementsLieAtTheirOffsets) {
    NumberArray a;
    a.Dim(5, 3);
    // With strides 5 and 15, (4, 2) is at 4 + 2 * 5 = 14 and (1, 1) is at 1 + 5 = 6.
    EXPECT_EQ(a.At(4, 2), a.data + 14);
    EXPECT_EQ(a.At(1, 1), a.data + 6);

    NumberArray b;
    b.Dim(2, 3, 4, 5);
    // Offset 1 + 4 + 18 + 96 = 119, the last element of the 120.
    EXPECT_EQ(b.At(1, 2, 3, 4), b.data + 1 + 2 * 2 + 3 * 6 + 4 * 24);
}

TEST(NumberArray, ZeroSizeInsideTheShapeKeepsElementsApart) {
    NumberArray a;
    a.Dim(5, 0, 3);
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 3; ++k) *a.At(i, 0, k) = 10 * i + k;
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(*a.At(i, 0, k), 10 * i + k);
}

enum class Kind { Number, String, Byte };

struct AccessCase {
    Kind kind;
    bool dimensioned;
    double sizes[4];
    int index[4];
};

const char* KindName(Kind kind) {
    static const char* kNames[] = {"number", "string", "byte"};
    return kNames[static_cast<int>(kind)];
}

void PrintTo(const AccessCase& c, std::ostream* os) {
    *os << KindName(c.kind) << " array ";
    if (c.dimensioned)
        *os << "(" << c.sizes[0] << ", " << c.sizes[1] << ", " << c.sizes[2] << ", " << c.sizes[3] << ")";
    else
        *os << "never dimensioned";
    *os << " at (" << c.index[0] << ", " << c.index[1] << ", " << c.index[2] << ", " << c.index[3] << ")";
}

// Index holds four values, and unused dimensions receive index 0 unless the case sets them, so the
// cases can test indices in dimensions that were never declared.
void Access(const AccessCase& c) {
    const int* x = c.index;
    switch (c.kind) {
        case Kind::Number: {
            // Each kind gets a fresh local array; when dimensioned is false, At runs on an array
            // that DIM never touched.
            NumberArray a;
            if (c.dimensioned) a.Dim(c.sizes[0], c.sizes[1], c.sizes[2], c.sizes[3]);
            *a.At(x[0], x[1], x[2], x[3]) = 1;
            break;
        }
        case Kind::String: {
            StringArray a;
            if (c.dimensioned) a.Dim(c.sizes[0], c.sizes[1], c.sizes[2], c.sizes[3]);
            *a.At(x[0], x[1], x[2], x[3]) = "x";
            break;
        }
        case Kind::Byte: {
            ByteArray a;
            if (c.dimensioned) a.Dim(c.sizes[0], c.sizes[1], c.sizes[2], c.sizes[3]);
            *a.At(x[0], x[1], x[2], x[3]) = 1;
            break;
        }
    }
}

class OutOfRangeDeathTest : public ::testing::TestWithParam<AccessCase> {};

// Each case must end the program with runtime error 9; EXPECT_RUNTIME_ERROR comes from
// RuntimeErrorExpect.h.
TEST_P(OutOfRangeDeathTest, EndsWithError9) { EXPECT_RUNTIME_ERROR(Access(GetParam()), 9); }

// A size is an exclusive upper bound: with DIM(5, 3), index 5 in the first dimension and 3 in the
// second both fail. So does any index other than 0 in an unused dimension, in a zero-sized inner
// dimension, or in an array with a negative size.
INSTANTIATE_TEST_SUITE_P(
    Indices, OutOfRangeDeathTest,
    ::testing::Values(AccessCase{Kind::Number, false, {}, {0, 0, 0, 0}},
                      AccessCase{Kind::Number, true, {0, 0, 0, 0}, {0, 0, 0, 0}},
                      AccessCase{Kind::Number, true, {0.5, 0, 0, 0}, {0, 0, 0, 0}},
                      AccessCase{Kind::Number, true, {5, 3, 0, 0}, {5, 0, 0, 0}},
                      AccessCase{Kind::Number, true, {5, 3, 0, 0}, {0, 3, 0, 0}},
                      AccessCase{Kind::Number, true, {5, 3, 0, 0}, {-1, 0, 0, 0}},
                      AccessCase{Kind::Number, true, {5, 3, 0, 0}, {0, -1, 0, 0}},
                      AccessCase{Kind::Number, true, {5, 3, 0, 0}, {0, 0, 1, 0}},
                      AccessCase{Kind::Number, true, {5, 3, 0, 0}, {0, 0, 0, 1}},
                      AccessCase{Kind::Number, true, {5, -3, 0, 0}, {0, 0, 0, 0}},
                      AccessCase{Kind::Number, true, {5, 0, 3, 0}, {0, 1, 0, 0}},
                      AccessCase{Kind::Number, true, {5, 0, 3, 0}, {0, 0, 3, 0}},
                      AccessCase{Kind::Number, true, {2, 3, 4, 5}, {1, 2, 3, 5}},
                      AccessCase{Kind::String, false, {}, {0, 0, 0, 0}},
                      AccessCase{Kind::String, true, {5, 3, 0, 0}, {0, 3, 0, 0}},
                      AccessCase{Kind::String, true, {0, 0, 0, 0}, {0, 0, 0, 0}},
                      AccessCase{Kind::Byte, false, {}, {0, 0, 0, 0}},
                      AccessCase{Kind::Byte, true, {5, 3, 0, 0}, {5, 0, 0, 0}},
                      AccessCase{Kind::Byte, true, {4, 0, 0, 0}, {0, 0, 0, -1}}),
    [](const auto& info) {
        const AccessCase& c = info.param;
        // For example, a number array with DIM(5, 3, 0, 0) read at (5, 0, 0, 0) is named
        // number_dim_ followed by the sizes, then _at_ and the index.
        return std::string(KindName(c.kind)) + (c.dimensioned ? "_dim_" + SizesName(c.sizes) : "_never_dimensioned") +
               "_at_" + SizesName(c.index);
    });

// ------------------------------------------------------- storage that cannot be had

class HugeDimDeathTest : public ::testing::TestWithParam<Kind> {};

TEST_P(HugeDimDeathTest, EndsWithError7) {
    auto dim = [](double s0, double s1) {
        switch (GetParam()) {
            // DIM(10) first gives each array storage, so the failing DIM is a later one that must
            // replace it.
            case Kind::Number: { NumberArray a; a.Dim(10); a.Dim(s0, s1); break; }
            case Kind::String: { StringArray a; a.Dim(10); a.Dim(s0, s1); break; }
            case Kind::Byte: { ByteArray a; a.Dim(10); a.Dim(s0, s1); break; }
        }
    };
    // 100000 x 100000 = 1e10 elements, past the int32_t range of the capacity; 3e9 alone is past
    // it too, and 1e300 and infinity cannot be converted at all.
    EXPECT_RUNTIME_ERROR(dim(100000, 100000), 7);
    EXPECT_RUNTIME_ERROR(dim(3e9, 0), 7);
    EXPECT_RUNTIME_ERROR(dim(1e300, 1e300), 7);
    EXPECT_RUNTIME_ERROR(dim(1.0 / 0.0, 0), 7);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HugeDimDeathTest, ::testing::Values(Kind::Number, Kind::String, Kind::Byte),
                         [](const auto& info) { return std::string(KindName(info.param)); });

// ------------------------------------------------------- DIM keeps or replaces storage

TEST(NumberArray, RedimensionThatFitsKeepsStorageAndClears) {
    NumberArray a;
    a.Dim(10);
    for (int i = 0; i < 10; ++i) *a.At(i) = i + 1;
    // DIM(4) needs capacity 8, which fits in the 16 already there, so the capacity stays 16 and
    // all 16 slots are zeroed.
    a.Dim(4);
    EXPECT_TRUE(a.IsInline());
    EXPECT_EQ(a.shape.capacity, 16);
    for (int n = 0; n < 16; ++n) EXPECT_EQ(a.data[n], 0.0);

    a.Dim(100);
    double* heap = a.data;
    // DIM(50) needs 56, below the 104 from DIM(100), so the same heap block is kept.
    a.Dim(50);
    EXPECT_EQ(a.data, heap);
    EXPECT_EQ(a.shape.capacity, 104);
    // A first size below 1 always takes new storage.
    a.Dim(0);
    // After DIM(0) the array is back in inline storage with the smallest capacity.
    EXPECT_TRUE(a.IsInline());
    EXPECT_EQ(a.shape.capacity, 8);
}

TEST(StringArray, LaterDimEmptiesOnlyTheNeededStrings) {
    StringArray s;
    s.Dim(100);
    EXPECT_EQ(s.shape.capacity, 128);
    for (int i = 0; i < 128; ++i) s.data[i] = std::to_string(i).c_str();
    StringValue* before = s.data;
    // DIM(10) needs 10 / 64 * 64 + 64 = 64 strings, below the 128 held, so the block stays and
    // only strings 0..63 are emptied.
    s.Dim(10);
    EXPECT_EQ(s.data, before);
    EXPECT_EQ(s.shape.capacity, 128);
    EXPECT_EQ(s.shape.size0, 10);
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(s.data[i].Length(), 0u) << i;
        // An emptied string keeps the buffer it had, so its capacity does not fall back.
        EXPECT_EQ(s.data[i].Capacity(), 512u) << i;  // each keeps its buffer
    }
    // Strings past the 64 needed are left untouched and keep their old text.
    for (int i = 64; i < 128; ++i) EXPECT_STREQ(s.data[i].CStr(), std::to_string(i).c_str());

    // DIM(200) needs 256, more than the 128 held, so new storage is taken and every string in it
    // is empty.
    s.Dim(200);
    EXPECT_EQ(s.shape.capacity, 256);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(s.data[i].Length(), 0u);
}

TEST(ByteArray, LaterDimZeroesOnlyTheNeededBytes) {
    ByteArray b;
    b.Dim(100);
    // All 128 bytes are set to 7 so it can be seen which ones the next DIM zeroes.
    std::memset(b.data, 7, 128);
    b.Dim(10);
    EXPECT_EQ(b.shape.capacity, 128);
    // Only the 64 bytes that DIM(10) needs are zeroed; bytes 64..127 keep their 7.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(b.data[i], 0);
    for (int i = 64; i < 128; ++i) EXPECT_EQ(b.data[i], 7);
}

// ------------------------------------------------------------ REDIM

std::vector<double> Elements(NumberArray& a, int count) {
    std::vector<double> out;
    // At checks the bounds, so count may not exceed size0.
    for (int i = 0; i < count; ++i) out.push_back(*a.At(i));
    return out;
}

TEST(NumberArray, RedimKeepsTheOverlapInOneDimension) {
    const double values[] = {1, 2, 3, 4, 5};
    struct Case {
        double from, to;
        int32_t capacity;
        bool isInline;
    };
    // Inline to inline, inline to heap, heap to heap; a heap array redimmed
    // small takes the small array by assignment, whose DIM keeps the storage.
    for (Case c : {Case{5, 8, 16, true}, Case{5, 40, 48, false}, Case{30, 60, 64, false}, Case{30, 3, 32, false}}) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        NumberArray a;
        a.Dim(c.from);
        for (int i = 0; i < 5; ++i) *a.At(i) = values[i];
        a.Redim(c.to);
        EXPECT_EQ(a.shape.size0, static_cast<int>(c.to));
        EXPECT_EQ(a.shape.capacity, c.capacity);
        EXPECT_EQ(a.IsInline(), c.isInline);
        // Only min(5, to) values can survive; for 30 -> 3 that is 3, and every slot from 5 up must
        // read 0.
        int kept = std::min(5, static_cast<int>(c.to));
        for (int i = 0; i < static_cast<int>(c.to); ++i) EXPECT_EQ(*a.At(i), i < kept ? values[i] : 0.0) << i;
    }

    NumberArray b;
    // DimFromList gives the same starting values with a shape set by the list length.
    b.DimFromList(5, values);
    b.Redim(8);
    EXPECT_EQ(Elements(b, 8), (std::vector<double>{1, 2, 3, 4, 5, 0, 0, 0}));
    b.Redim(3);
    EXPECT_EQ(Elements(b, 3), (std::vector<double>{1, 2, 3}));
}

TEST(NumberArray, RedimKeepsTheOverlapInSeveralDimensions) {
    NumberArray a;
    a.Dim(2, 2);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) *a.At(i, j) = 10 * i + j;
    // Elements move by index, not by offset: (1, 1) was at offset 1 + 2 = 3 and must now be at 1 +
    // 3 = 4.
    a.Redim(3, 2);
    EXPECT_EQ(*a.At(0, 0), 0);
    EXPECT_EQ(*a.At(1, 0), 10);
    EXPECT_EQ(*a.At(0, 1), 1);
    EXPECT_EQ(*a.At(1, 1), 11);
    EXPECT_EQ(*a.At(2, 0), 0);
    EXPECT_EQ(*a.At(2, 1), 0);

    NumberArray c;
    c.Dim(3, 4, 2, 2);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 2; ++k)
                for (int l = 0; l < 2; ++l) *c.At(i, j, k, l) = 1000 * i + 100 * j + 10 * k + l + 1;
    // Stored values are offset by 1 so that a 0 shows an element that was not copied: j = 4 and l
    // = 2 are new positions, and i = 2 is dropped.
    c.Redim(2, 5, 2, 3);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 5; ++j)
            for (int k = 0; k < 2; ++k)
                for (int l = 0; l < 3; ++l)
                    EXPECT_EQ(*c.At(i, j, k, l), j < 4 && l < 2 ? 1000 * i + 100 * j + 10 * k + l + 1 : 0);

    // Fewer dimensions: the first row stays.
    c.Redim(3);
    EXPECT_EQ(*c.At(0), 1);
    EXPECT_EQ(*c.At(1), 1001);
    EXPECT_EQ(*c.At(2), 0);
}

TEST(NumberArray, RedimKeepsElementsBehindAZeroSize) {
    NumberArray a;
    a.Dim(2, 0, 3);
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k) *a.At(i, 0, k) = 10 * i + k + 1;
    // The zero size steps as 1 both before and after REDIM, so the copy maps (i, 0, k) to (i, 0,
    // k).
    a.Redim(3, 0, 3);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(*a.At(i, 0, k), i < 2 ? 10 * i + k + 1 : 0);
}

TEST(NumberArray, RedimOfAnEmptyArrayCopiesNothing) {
    NumberArray a;
    // REDIM of a never-dimensioned array has nothing to copy and leaves four zeros.
    a.Redim(4);
    EXPECT_EQ(Elements(a, 4), (std::vector<double>{0, 0, 0, 0}));
    a.Redim(0);
    EXPECT_EQ(a.shape.size0, 0);
}

// ------------------------------------------------------ assignment and copies

TEST(NumberArray, AssignmentCopiesShapeAndElements) {
    NumberArray source;
    source.Dim(4, 3);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) *source.At(i, j) = i * 3 + j;
    NumberArray big;
    big.Dim(200);
    big = source;
    EXPECT_EQ(big.shape.size0, 4);
    EXPECT_EQ(big.shape.size1, 3);
    // big has capacity 200 / 8 * 8 + 8 = 208, and the 12 elements of source need only 16, so
    // assignment keeps big's storage.
    EXPECT_EQ(big.shape.capacity, 208);  // fits: the storage stays
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_EQ(*big.At(i, j), i * 3 + j);
}

TEST(NumberArray, SelfAssignmentKeepsTheElements) {
    // Size 3 is inline and size 50 is on the heap; self-assignment must keep the elements in both
    // kinds of storage.
    for (double size : {3.0, 50.0}) {
        NumberArray a;
        a.Dim(size);
        for (int i = 0; i < 3; ++i) *a.At(i) = i + 1;
        NumberArray& same = a;
        a = same;
        EXPECT_EQ(Elements(a, 3), (std::vector<double>{1, 2, 3})) << size;
    }
}

TEST(NumberArray, CopiesOwnTheirStorage) {
    for (double size : {3.0, 50.0}) {
        NumberArray a;
        a.Dim(size);
        for (int i = 0; i < 3; ++i) *a.At(i) = i + 1;
        // The copy must get its own storage, inline or heap, so that writing to b leaves a
        // unchanged.
        NumberArray b(a);
        EXPECT_NE(b.data, a.data);
        EXPECT_EQ(b.IsInline(), size <= 16);
        *b.At(0) = 99;
        EXPECT_EQ(*a.At(0), 1);
        EXPECT_EQ(Elements(b, 3), (std::vector<double>{99, 2, 3}));
    }
    NumberArray empty;
    NumberArray copy(empty);
    // Copying an array that DIM never touched leaves data null instead of taking storage.
    EXPECT_EQ(copy.data, nullptr);
}

TEST(NumberArray, DimFromListAndBounds) {
    const double values[] = {4, 5, 6};
    NumberArray a;
    a.DimFromList(3, values);
    EXPECT_EQ(a.shape.size0, 3);
    EXPECT_EQ(Elements(a, 3), (std::vector<double>{4, 5, 6}));
    // An empty list leaves zero dimensions.
    a.DimFromList(0, values);
    EXPECT_EQ(a.shape.dimensionCount, 0);

    NumberArray b;
    b.Dim(5, 3);
    // GetBound(n) truncates n and returns size n: 0 gives 5, 1 and 1.9 give 3, the zero sizes 2
    // and 3 give 0, and 4 and -1 are outside the four sizes and also give 0.
    const std::pair<double, double> bounds[] = {{0, 5}, {1, 3}, {1.9, 3}, {2, 0}, {3, 0}, {4, 0}, {-1, 0}};
    for (auto [n, bound] : bounds) EXPECT_EQ(b.GetBound(n), bound) << n;
}

}  // namespace
