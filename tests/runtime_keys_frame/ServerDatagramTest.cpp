/*
 * Checks the layout of server datagrams: an 8-byte header with type and length, then fields
 * written at given offsets that must stay within their own width and the buffer.
 */
#include "runtime/keys/server/ServerDatagram.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ServerDatagramTest, HeaderCountsTheBytesAfterItLittleEndian) {
    // 1016 bytes less the 8 of the header leave 1008, which is 0x03F0 and so stored as F0 03.
    const std::vector<uint8_t> d = ServerDatagram::Make(11, 1016);
    ASSERT_EQ(d.size(), 1016U);
    EXPECT_EQ((std::vector<uint8_t>(d.begin(), d.begin() + 8)),
              (std::vector<uint8_t>{11, 0, 0, 0, 0xF0, 0x03, 0, 0}));
    EXPECT_EQ(ServerDatagram::TypeOf(d), 11);
    EXPECT_EQ(ServerDatagram::LengthOf(d), 1008U);
    // A header-only datagram, and one asked smaller than its header.
    EXPECT_EQ(ServerDatagram::Make(33, 8), (std::vector<uint8_t>{33, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ServerDatagram::Make(33, 3).size(), 8U);
}

TEST(ServerDatagramTest, TextsKeepTheirNulInsideTheFieldAndFieldsStayInTheBuffer) {
    std::vector<uint8_t> d(16, 0xAA);
    ServerDatagram::PutText(d, 2, 5, "ABCDEFG");
    EXPECT_EQ((std::vector<uint8_t>(d.begin() + 1, d.begin() + 8)),
              (std::vector<uint8_t>{0xAA, 'A', 'B', 'C', 'D', 0, 0xAA}));
    // A shorter text zeroes the rest of its field, so nothing of ABCD is left behind.
    ServerDatagram::PutText(d, 2, 5, "x");
    EXPECT_EQ((std::vector<uint8_t>(d.begin() + 2, d.begin() + 7)), (std::vector<uint8_t>{'x', 0, 0, 0, 0}));

    // Fields past the end write nothing.
    std::vector<uint8_t> small(6, 0);
    // In 6 bytes, 4 + 4 and 3 + 4 run past the end and are dropped whole, while 4 + 2 just fits.
    ServerDatagram::PutText(small, 4, 4, "abc");
    ServerDatagram::PutInt32(small, 3, 0xFFFFFFFF);
    ServerDatagram::PutInt16(small, 4, 0x0102);
    EXPECT_EQ(small, (std::vector<uint8_t>{0, 0, 0, 0, 0x02, 0x01}));
    EXPECT_EQ(ServerDatagram::TypeOf(small), 0);
}

}  // namespace
