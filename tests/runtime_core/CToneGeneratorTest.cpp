/*
 * Drives a tone generator and compares the packets it hands to a capturing transmit thread. A
 * start packet has 30 bytes: a seven-byte header, 22 bytes from the tone's table row and a closing
 * level byte; a stop packet has seven bytes. The generator remembers which tone is on, its
 * priority and whether it is a test tone, and that state decides whether a later start or stop
 * sends anything. Reading the captured packets empties the store, so each check sees just what was
 * sent since the previous one.
 */
#include "runtime/core/device/CToneGenerator.h"

#include <vector>

#include <gtest/gtest.h>

#include "runtime/core/app/CPositionState.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CPositionRuntimeGuard.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kOwnAddress = 0x0123;

// The stop packet shares its first five bytes with a start packet, own address included, high byte
// first. It differs from byte 5 on, where 0x08 stands in place of 0x00, and it has no payload.
Bytes ToneOff() {
    return {0xFF, 0xFE, 0x01, 0x23, 95, 0x08, 0x00};
}

class CToneGeneratorTest : public testing::Test {
protected:
    // Members are built before this body runs, so m_globals already exists when the shared
    // position state is changed. It is also destroyed last, after the generator and the transmit
    // thread.
    CToneGeneratorTest() { ThePositionState().SetOwnAddress(kOwnAddress); }

    // The packets sent since the last call.
    std::vector<Bytes> Sent() { return std::exchange(m_tx.m_packets, {}); }
    // The tone of a packet by its first word, for the tones whose first word
    // is theirs alone (1, 4, 5, 6 and 11); -1 for others.
    static int ToneOf(const Bytes& packet) {
        if (packet.size() != 30) {
            return -1;
        }
        // The first payload word is read high byte first: 0x01, 0xF4 gives 500, which is tone 11.
        // Tones 0, 3 and 9 all begin with 0x0019, so this word cannot tell them apart.
        switch (packet[7] << 8 | packet[8]) {
            case 100:
                return 1;
            case 40:
                return 4;
            case 15:
                return 5;
            case 30:
                return 6;
            case 500:
                return 11;
            default:
                return -1;
        }
    }

    CPositionRuntimeGuard m_globals;
    CCapturingTxThread m_tx;
    CToneGenerator m_generator;
};

TEST_F(CToneGeneratorTest, ToneZeroAtVolumeFive) {
    m_generator.StartTone(0, 0, 5);
    // Bytes 5 and 6 give the payload length: 0x0017 is 23, the bytes left after the seven of the
    // header. The last byte is the level for volume 5, 11 - 5 = 6.
    const Bytes expected = {0xFF, 0xFE, 0x01, 0x23, 0x5F, 0x00, 0x17, 0x00, 0x19, 0x1F,
                            0xFF, 0x28, 0x79, 0x19, 0x99, 0x28, 0x79, 0x07, 0xD0, 0x0F,
                            0xA0, 0,    0,    0,    0,    0,    0,    0,    0,    0x06};
    EXPECT_EQ(Sent(), std::vector<Bytes>{expected});
    EXPECT_EQ(m_generator.IsToneOn(), 1);
}

TEST_F(CToneGeneratorTest, TonesSendTheirRowWithFrequenciesAsToneCodes) {
    struct Case {
        int tone;
        Bytes payload;  // without the level byte
    };
    const Case cases[] = {
        {1, {0x00, 0x64, 0x39, 0x99, 0x28, 0x79, 0x1F, 0xFF, 0x28, 0x79, 0x01,
             0x90, 0x00, 0xC8, 0x01, 0x90, 0x00, 0xC8, 0x01, 0x90, 0x07, 0xD0}},
        {3, {0x00, 0x19, 0x13, 0xD6, 0x28, 0x79, 0x0F, 0x5C, 0x28, 0x79, 0x07,
             0xD0, 0x0F, 0xA0, 0,    0,    0,    0,    0,    0,    0,    0}},
        {9, {0x00, 0x19, 0x1F, 0xFF, 0x28, 0x79, 0x19, 0x99, 0x28, 0x79, 0x01,
             0x2C, 0x01, 0xF4, 0x03, 0xE8, 0x01, 0xF4, 0x01, 0x2C, 0x0D, 0x48}},
        {11, {0x01, 0xF4, 0x3F, 0xFF, 0x28, 0x79, 0x19, 0x99, 0x28, 0x79, 0xFF,
              0xFF, 0,    0,    0,    0,    0,    0,    0,    0,    0,    0}},
    };
    // Starting one test tone after another needs no stop between them: each start sends its packet
    // although the previous tone is still on.
    for (const Case& c : cases) {
        m_generator.StartTestTone(c.tone, 3);
        const Bytes packet = Sent().at(0);
        ASSERT_EQ(packet.size(), 30u) << c.tone;
        EXPECT_EQ(Bytes(packet.begin(), packet.begin() + 7),
                  (Bytes{0xFF, 0xFE, 0x01, 0x23, 0x5F, 0x00, 0x17}));
        EXPECT_EQ(Bytes(packet.begin() + 7, packet.end() - 1), c.payload) << c.tone;
        EXPECT_EQ(packet.back(), 8) << c.tone;
    }
}

TEST_F(CToneGeneratorTest, LevelByteOfEachVolume) {
    // Inside 1 to 10 the level is 11 minus the volume, so a louder tone has a smaller byte. Volume
    // 0 gives 11, and volumes below 0 or above 10 give that same quietest level rather than the
    // nearest end.
    const std::pair<int, int> cases[] = {{0, 11}, {1, 10}, {5, 6}, {10, 1}, {11, 11}, {12, 11}, {-1, 11}};
    for (const auto& [volume, level] : cases) {
        m_generator.StartTestTone(0, volume);
        EXPECT_EQ(Sent().at(0).at(29), level) << volume;
    }
}

TEST_F(CToneGeneratorTest, APriorityOneToneReplacesAPriorityZeroOneOnly) {
    m_generator.StartTone(4, 0, 5);
    m_generator.StartTone(5, 0, 5);  // a tone is on: ignored
    EXPECT_EQ(Sent().size(), 1u);
    m_generator.StartTone(1, 1, 5);
    // The new tone's packet comes first: a replaced tone is not ended by a stop packet beforehand.
    EXPECT_EQ(ToneOf(Sent().at(0)), 1);
    m_generator.StartTone(6, 1, 5);  // priority 1 does not replace priority 1
    EXPECT_TRUE(Sent().empty());
    int tone = -1;
    int priority = -1;
    m_generator.GetTone(tone, priority);
    EXPECT_EQ(tone, 1);
    EXPECT_EQ(priority, 1);

    m_generator.StopTone();
    EXPECT_EQ(Sent(), std::vector<Bytes>{ToneOff()});
    EXPECT_EQ(m_generator.IsToneOn(), 0);
    // The same priority 0 start that was ignored above now sends, because the stop has released
    // the generator.
    m_generator.StartTone(5, 0, 5);
    EXPECT_EQ(ToneOf(Sent().at(0)), 5);
}

TEST_F(CToneGeneratorTest, StopToneLeavesATestToneOnlyStopTestToneEndsIt) {
    m_generator.StartTone(4, 1, 5);
    m_generator.StartTestTone(6, 2);  // plays over whatever rings
    // Two packets are waiting here, tone 4 and then tone 6, so the last one is the test tone.
    EXPECT_EQ(ToneOf(Sent().back()), 6);
    m_generator.StopTone();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(m_generator.IsToneOn(), 1);
    m_generator.StopTestTone();
    EXPECT_EQ(Sent(), std::vector<Bytes>{ToneOff()});
    EXPECT_EQ(m_generator.IsToneOn(), 0);
    m_generator.StopTone();  // the test is over: a plain stop sends again
    EXPECT_EQ(Sent().size(), 1u);
}

// The position's ring volume setting in percent becomes a tone volume to
// the nearest ten percent, and a volume outside 0 to 100 its nearer end.
TEST(CToneGeneratorVolumeTest, RingVolumePercentToToneVolume) {
    const struct {
        int percent;
        int volume;
    } cases[] = {{0, 0},  {4, 0},   {5, 1},    {40, 4},  {44, 4},  {45, 5},
                 {94, 9}, {95, 10}, {100, 10}, {-20, 0}, {250, 10}};
    // Halves round up: 44 gives 4, while 45 gives 5.
    for (const auto& c : cases) {
        EXPECT_EQ(CToneGenerator::VolumeOfPercent(c.percent), c.volume) << c.percent;
    }
}

TEST_F(CToneGeneratorTest, AToneOutsideTheTableChangesNothing) {
    // The values lie just below the table, just above its last tone 11, and far outside. With no
    // tone on, priority cannot be why these starts are refused.
    for (const int tone : {-1, 12, 100}) {
        m_generator.StartTone(tone, 1, 5);
        m_generator.StartTestTone(tone, 5);
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(m_generator.IsToneOn(), 0);
    m_generator.StopTone();
    EXPECT_EQ(Sent().size(), 1u);  // not a test tone: the stop is sent
}

}  // namespace
