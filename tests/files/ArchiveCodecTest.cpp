/*
 * Tests DataArchiveCodec, which unpacks a stored form made of a four-byte little-endian unpacked
 * length followed by an LZO1X stream. StoredForm builds that form, and Unpack feeds it to
 * Decompress and copies outputLength bytes out of codec.output. Decompress returns the unpacked
 * size on full success and 0 otherwise, and it keeps what it unpacked before stopping.
 * IsGoodUnpack judges the last attempt; it also accepts a stream followed by extra bytes when the
 * output reached the claimed length.
 */
#include <lzo/lzo1x.h>

#include <cstring>

#include "files/ArchiveCodec.h"
#include "files/FilesTestSupport.h"

namespace {

using filestest::SampleData;
using filestest::StoredForm;

// Passes the whole stored form, length header included, and returns the output even when the
// unpack fails.
std::string Unpack(DataArchiveCodec& codec, const std::string& stored, int* result = nullptr) {
    int r = codec.Decompress(reinterpret_cast<const uint8_t*>(stored.data()),
                             static_cast<int32_t>(stored.size()));
    if (result) *result = r;
    return std::string(reinterpret_cast<const char*>(codec.output), static_cast<size_t>(codec.outputLength));
}

TEST(ArchiveCodecTest, RoundTripsAroundBlockBoundaries) {
    // LZO1X-1 stores inputs of up to 13 bytes as one literal run and works
    // through longer ones in blocks of 49152 bytes.
    for (size_t n : {0, 1, 2, 12, 13, 14, 15, 63, 64, 65, 255, 256, 4095, 4096, 49151, 49152, 49153,
                     98303, 98304, 98305, 300000}) {
        // Three inputs for each size: compressible sample data, all zeros, and sample data
        // scrambled by an index-based XOR so that it barely compresses.
        for (int kind = 0; kind < 3; ++kind) {
            std::string plain = kind == 0   ? SampleData(n)
                                : kind == 1 ? std::string(n, '\0')
                                            : SampleData(n, 77 + static_cast<uint32_t>(n));
            if (kind == 2)
                for (size_t i = 0; i < n; ++i) plain[i] = static_cast<char>(plain[i] ^ (i * 131));
            std::string stored = StoredForm(plain);
            // Seven bytes is the shortest stored form: the four-byte length plus the three bytes
            // that end every LZO1X stream, which the next line checks.
            ASSERT_GE(stored.size(), 7u);
            EXPECT_EQ(stored.substr(stored.size() - 3), filestest::Bytes({17, 0, 0})) << n;
            DataArchiveCodec codec;
            int result = -1;
            EXPECT_EQ(Unpack(codec, stored, &result), plain) << "size " << n << " kind " << kind;
            EXPECT_EQ(result, static_cast<int>(n));
            EXPECT_TRUE(IsGoodUnpack(codec));
        }
    }
}

TEST(ArchiveCodecTest, EmptyInputIsSevenBytesAndUnpacksToNothing) {
    std::string stored = StoredForm("");
    EXPECT_EQ(stored, filestest::Bytes({0, 0, 0, 0, 17, 0, 0}));
    DataArchiveCodec codec;
    int result = -1;
    EXPECT_EQ(Unpack(codec, stored, &result), "");
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(IsGoodUnpack(codec));
}

// Writes the plain data, and the stream without its four-byte header, to files. python3's lzo
// module then compresses the same data at level 1 with no header and unpacks this codec's stream.
// The two streams must match byte for byte.
TEST(ArchiveCodecTest, StreamsEqualThoseOfAnIndependentLzo) {
    testsupport::TempDir dir;
    const char* script =
        "import lzo, sys\n"
        "plain = open(sys.argv[1], 'rb').read()\n"
        "open(sys.argv[2], 'wb').write(lzo.compress(plain, 1, False))\n"
        "ours = open(sys.argv[3], 'rb').read()\n"
        "assert lzo.decompress(ours, False, len(plain)) == plain\n"
        "print('ok')\n";
    for (size_t n : {0, 5, 13, 14, 1000, 49152, 49153, 120000}) {
        std::string plain = SampleData(n, 9);
        std::string stored = StoredForm(plain);
        testsupport::WriteFile(dir.File("plain"), plain);
        testsupport::WriteFile(dir.File("ours"), stored.substr(4));
        auto run = testsupport::RunProcess("/usr/bin/python3",
                                           {"-c", script, dir.File("plain"), dir.File("theirs"), dir.File("ours")});
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(testsupport::ReadFile(dir.File("theirs")), stored.substr(4)) << "size " << n;
    }
}

// A claimed length larger than the data still unpacks everything and counts as good. A smaller one
// overruns the room, so the result is 0 and only a prefix of the plain data, at most 500 bytes, is
// left.
TEST(ArchiveCodecTest, LengthFieldOnlyBoundsTheRoom) {
    std::string plain = SampleData(1000);
    std::string stored = StoredForm(plain);
    DataArchiveCodec codec;
    int result = -1;

    std::string more = stored;
    more[0] = static_cast<char>(0xD0);  // 2000: more than the stream yields
    more[1] = 0x07;
    EXPECT_EQ(Unpack(codec, more, &result), plain);
    EXPECT_EQ(result, 1000);
    EXPECT_TRUE(IsGoodUnpack(codec));

    std::string fewer = stored;
    fewer[0] = static_cast<char>(0xF4);  // 500
    fewer[1] = 0x01;
    std::string out = Unpack(codec, fewer, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(codec.lastResult, LZO_E_OUTPUT_OVERRUN);
    EXPECT_LE(out.size(), 500u);
    EXPECT_EQ(out, plain.substr(0, out.size()));
    EXPECT_FALSE(IsGoodUnpack(codec));
}

// A cut at 4 leaves only the length header. Every cut reports failure and keeps a correct prefix
// of the plain data.
TEST(ArchiveCodecTest, StreamCutShortKeepsWhatWasUnpacked) {
    std::string plain = SampleData(5000);
    std::string stored = StoredForm(plain);
    DataArchiveCodec codec;
    for (size_t cut : {size_t{4}, size_t{5}, stored.size() / 2, stored.size() - 3, stored.size() - 1}) {
        int result = -1;
        std::string out = Unpack(codec, stored.substr(0, cut), &result);
        EXPECT_EQ(result, 0) << cut;
        EXPECT_FALSE(IsGoodUnpack(codec));
        EXPECT_EQ(out, plain.substr(0, out.size())) << cut;
    }
}

// Extra bytes after the stream give LZO_E_INPUT_NOT_CONSUMED and a result of 0. The unpack still
// counts as good because the output reached the claimed 300 bytes.
TEST(ArchiveCodecTest, BytesAfterTheStreamAreGoodOnlyWithTheFullLength) {
    std::string plain = SampleData(300);
    std::string stored = StoredForm(plain) + "trailing";
    DataArchiveCodec codec;
    int result = -1;
    EXPECT_EQ(Unpack(codec, stored, &result), plain);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(codec.lastResult, LZO_E_INPUT_NOT_CONSUMED);
    EXPECT_TRUE(IsGoodUnpack(codec));

    stored[0] = static_cast<char>(0x2D);  // 301: one byte short of the claim
    Unpack(codec, stored, &result);
    EXPECT_FALSE(IsGoodUnpack(codec));
}

// A null input, or one shorter than the header, returns 0 with no output.
TEST(ArchiveCodecTest, HostileInputFailsCleanly) {
    DataArchiveCodec codec;
    EXPECT_EQ(codec.Decompress(nullptr, 0), 0);
    uint8_t three[3] = {1, 2, 3};
    EXPECT_EQ(codec.Decompress(three, 3), 0);
    EXPECT_EQ(codec.outputLength, 0);

    // A length beyond the cap is refused without taking the storage.
    std::string huge = filestest::Bytes({0, 0, 0, 0x40, 17, 0, 0});
    int result = -1;
    EXPECT_EQ(Unpack(codec, huge, &result), "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(codec.output, nullptr);
    EXPECT_FALSE(IsGoodUnpack(codec));

    // Noise of every kind, with lengths from small to far more than noise
    // unpacks to (a few hundred bytes), and now and then the cap itself.
    uint32_t x = 12345;
    for (int round = 0; round < 2000; ++round) {
        size_t n = 4 + round % 300;
        std::string noise(n, '\0');
        for (auto& c : noise) {
            // A linear congruential generator with a fixed seed, so every run feeds the codec the
            // same noise.
            x = x * 1664525u + 1013904223u;
            c = static_cast<char>(x >> 24);
        }
        // The length header holds the cap every 200th round, 65536 on every third, and otherwise a
        // value below 4096. Whatever the noise, the output must never exceed the claimed length.
        uint32_t length = round % 200 == 0 ? kMaxUnpackedLength : round % 3 == 0 ? 65536 : (x >> 8) % 4096;
        for (int i = 0; i < 4; ++i) noise[i] = static_cast<char>(length >> (8 * i));
        Unpack(codec, noise);
        EXPECT_LE(static_cast<uint32_t>(codec.outputLength), length);
    }
    // Reset drops the output buffer and clears its length.
    codec.Reset();
    EXPECT_EQ(codec.output, nullptr);
    EXPECT_EQ(codec.outputLength, 0);
}

}  // namespace
