/*
 * Checks how packets are judged whole, how payload lengths bound payload reads and writes, and how
 * registration records are read when names are too long or records are cut short. Each check
 * builds its packet with MakePacket or MakeRegistration and compares against byte counts written
 * out in the test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "net/SessionMessage.h"

namespace {

// One row of the table: a read result and a length field, and whether IsWholeMessage should call
// the packet whole.
struct WholeCase {
    const char* name;
    int32_t n;          // what the read returned
    uint32_t length;    // the length field
    bool goodMagic;
    bool whole;
};

TEST(SessionMessage, WholeOnlyWithMagicAndALengthTheBytesCover) {
    const WholeCase cases[] = {
        {"nothing read", 0, 0, true, false},       {"read failed", -1, 0, true, false},
        {"shorter than a header", 19, 0, true, false}, {"wrong magic", 20, 0, false, false},
        {"smallest message", 20, 0, true, true},   {"length past the bytes", 24, 5, true, false},
        {"integer payload", 24, 4, true, true},    {"largest payload", 1044, 1024, true, true},
        {"length past the packet", 1044, 1025, true, false},
        {"length all ones", 1044, 0xFFFFFFFFu, true, false},
    };
    // Each row starts from a fresh packet, so a changed magic byte or length from one row never
    // carries into the next.
    for (const WholeCase& c : cases) {
        NetPacket packet = MakePacket(3, 0, 0);
        if (!c.goodMagic) packet.magic[3] = 'M';
        packet.length = c.length;
        EXPECT_EQ(IsWholeMessage(packet, c.n), c.whole) << c.name;
    }
}

TEST(SessionMessage, PayloadBytesTheLengthDoesNotCoverReadAsZeros) {
    NetPacket packet = MakePacket(102, 0, 0);
    // The length covers two bytes, so the upper two of the four stored bytes read as zero:
    // 0x01020304 comes back as 0x0304.
    SetPayloadInt(packet, 0x01020304);
    packet.length = 2;
    EXPECT_EQ(PayloadInt(packet), 0x0304);
    // The 1025-byte text is refused and leaves the length at 2. The 1024-byte text is the largest
    // accepted.
    EXPECT_FALSE(SetPayloadText(packet, std::string(1025, 'a').c_str(), 1025));
    EXPECT_EQ(+packet.length, 2u);
    EXPECT_TRUE(SetPayloadText(packet, std::string(1024, 'a').c_str(), 1024));
    EXPECT_EQ(+packet.length, 1024u);
}

TEST(SessionMessage, RegistrationRecordCutsNamesAndZeroesWhatIsMissing) {
    std::string longName(200, 'n');
    NetPacket packet = MakeRegistration(true, false, longName.c_str());
    EXPECT_EQ(packet.type, 1);
    // 4 + 4 + 1 + 1 + 128 + 14 = 152 bytes, the same layout RegistrationPayload builds in the
    // support code.
    EXPECT_EQ(+packet.length, 152u);
    RegistrationRecord record = ReadRegistration(packet);
    EXPECT_EQ(+record.socket, -1);
    EXPECT_EQ(+record.id, -1);
    EXPECT_EQ(record.hidden, 1);
    EXPECT_EQ(std::string(record.name), std::string(127, 'n'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.reserved), 14), std::string(14, '\0'));

    // A name field without terminator, and a record cut short.
    std::memset(packet.payload + 10, 'q', 128);
    EXPECT_EQ(std::string(ReadRegistration(packet).name), std::string(127, 'q'));
    // Nine bytes still cover the hidden flag at offset 8, but none of the name.
    packet.length = 9;
    record = ReadRegistration(packet);
    EXPECT_EQ(record.hidden, 1);
    EXPECT_EQ(record.name[0], 0);
}

}  // namespace
