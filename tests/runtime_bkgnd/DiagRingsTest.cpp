/*
 * Fills the two bounded diagnostics rings past their capacity and reads them empty, to show that
 * the oldest entries give way and the rest come out in order.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/core/threads/CDiagRecordRing.h"
#include "runtime/core/threads/CDiagTextRing.h"

namespace {

// Spreads the number over two bytes, low byte first, because the test counts past 255: 1000
// becomes 0xE8, 0x03.
CDiagRecordRing::Record RingRecord(int n) {
    CDiagRecordRing::Record record{};
    record[0] = static_cast<uint8_t>(n);
    record[1] = static_cast<uint8_t>(n >> 8);
    return record;
}

int RingRecordNumber(const CDiagRecordRing::Record& record) {
    return record[0] | record[1] << 8;
}

TEST(DiagRingsTest, AFullRecordRingKeeps999AndDropsTheOldest) {
    CDiagRecordRing ring;
    for (int i = 0; i < 1001; ++i) {
        ring.Put(RingRecord(i));
    }
    CDiagRecordRing::Record record{};
    int count = 0;
    int first = -1;
    int last = -1;
    while (ring.Get(record)) {
        first = first < 0 ? RingRecordNumber(record) : first;
        last = RingRecordNumber(record);
        ++count;
    }
    // 1001 records into room for 999 push out numbers 0 and 1.
    EXPECT_EQ(count, 999);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 1000);
    EXPECT_TRUE(ring.IsEmpty());
}

TEST(DiagRingsTest, ATextRingKeeps79CharactersAndGivesLinesOldestFirst) {
    CDiagTextRing ring;
    std::string line;
    EXPECT_FALSE(ring.Get(line));
    ring.Put(std::string(120, 'x'));
    ring.Put("second");
    ASSERT_TRUE(ring.Get(line));
    EXPECT_EQ(line, std::string(79, 'x'));
    ASSERT_TRUE(ring.Get(line));
    EXPECT_EQ(line, "second");
    EXPECT_FALSE(ring.Get(line));
    for (int i = 0; i < 150; ++i) {
        ring.Put(std::to_string(i));
    }
    ASSERT_TRUE(ring.Get(line));
    EXPECT_EQ(line, "51");
}

}  // namespace
