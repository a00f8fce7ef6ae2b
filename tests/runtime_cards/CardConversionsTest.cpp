#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <utility>

#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CardConversions.h"

namespace {

uint16_t Word(void (*put)(float, uint8_t&, uint8_t&), float value) {
    uint8_t high = 0;
    uint8_t low = 0;
    put(value, high, low);
    return static_cast<uint16_t>((high << 8) | low);
}

}  // namespace

TEST(CardConversionsTest, AttenuatorBits) {
    const std::pair<float, uint8_t> cases[] = {
        {0.0f, 0x00},
        {-0.2f, 0x81},
        {0.6f, 0x03},
        {23.8f, 0x7E},
        {-35.0f, 0xFF},
        // 1 - 0.8 (single precision) stays just below the 0.2 step.
        {-10.0f, 0xB4},
        {23.9f, 0x7E},
        {12.0f, 0x40},
        {0.19f, 0x00},
        {-13.3875f, 0xC6},
    };
    for (auto [db, bits] : cases) {
        EXPECT_EQ(DbToAttenuatorBits(db), bits) << db;
    }
    // The level helpers offset the level before the attenuator.
    EXPECT_EQ(ReceiveLevelBits(-20.0f), DbToAttenuatorBits(10.0f));
    EXPECT_EQ(ReceiveLevelBits(0.0f), 0xB4);
    EXPECT_EQ(TransmitLevelBits(0.0f), DbToAttenuatorBits(9.3f));
    EXPECT_EQ(LoggingLevelBits(0.0f, 1), DbToAttenuatorBits(9.5f));
    EXPECT_EQ(LoggingLevelBits(0.0f, 0), DbToAttenuatorBits(15.5f));
    EXPECT_EQ(LoggingLevelBits(-15.5f, 0), 0x00);
}

TEST(CardConversionsTest, VoxAndToneCodes) {
    EXPECT_EQ(LevelToVoxCode(-35.0f), 13);
    EXPECT_EQ(LevelToVoxCode(-15.0f), 136);
    EXPECT_EQ(LevelToVoxCode(0.0f), 0x00);   // 768: only the low byte is kept
    EXPECT_EQ(LevelToVoxCode(-6.0f), 0x80);  // 384.9 -> 384 = 0x180

    const std::pair<float, uint16_t> tones[] = {
        {2050.0f, 16793}, {1950.0f, 15974}, {400.0f, 3276}, {0.0f, 0}, {8000.0f, 65535},
    };
    for (auto [hz, code] : tones) {
        EXPECT_EQ(FreqToToneCode(hz), code) << hz;
        EXPECT_EQ(HzToToneCode(hz), code) << hz;
        EXPECT_EQ(Word(&PutToneCode, hz), code) << hz;
    }
    EXPECT_FLOAT_EQ(ToneCodeToFreq(16793), 2049.9583f);
    EXPECT_FLOAT_EQ(ToneCodeToFreq(65535), 8000.0f);
    // A code read back and converted again gives the same code.
    EXPECT_EQ(FreqToToneCode(ToneCodeToFreq(15974)), 15974);

    uint8_t high = 0;
    uint8_t low = 0;
    PutWord(0x12345678u, high, low);
    EXPECT_EQ(high, 0x56);
    EXPECT_EQ(low, 0x78);
}

TEST(CardConversionsTest, AmplitudesAreCappedAtTheirReference) {
    EXPECT_EQ(Word(&LevelToAmplitude165, 16.5f), 0x7FFF);
    EXPECT_EQ(Word(&LevelToAmplitude165, 30.0f), 0x7FFF);
    EXPECT_EQ(Word(&LevelToAmplitude165, -3.5f), 3276);
    EXPECT_EQ(Word(&LevelToAmplitude19Capped, 2.0f), 32767);
    // The single-precision 1.9 lies below the double 1.9: not capped.
    EXPECT_EQ(Word(&LevelToAmplitude19Capped, 1.9f), 32766);
    EXPECT_EQ(Word(&LevelToAmplitude19Capped, -10.0f), 8326);
}

TEST(CardConversionsTest, DcCurrentCodes) {
    const std::pair<int, uint8_t> cases[] = {
        {1, 0xA1},
        {40, 0x05},
        {41, 0x00},
        {42, 0x06},
        {81, 0xA2},
        // "None" and positions beyond the list carry no current.
        {0, 0x00},
        {-3, 0x00},
        {82, 0x00},
    };
    for (auto [n, code] : cases) {
        EXPECT_EQ(DcCurrentCode(n), code) << n;
    }
}

TEST(CardConversionsTest, DtmfDigits) {
    const std::pair<char, uint8_t> cases[] = {
        {'0', 0}, {'9', 9}, {'A', 10}, {'d', 13}, {'*', 14}, {'#', 15}, {'E', 0}, {' ', 0},
    };
    for (auto [c, code] : cases) {
        EXPECT_EQ(DtmfDigitCode(c), code) << c;
    }
}

// A damaged configuration value (not a number, infinite, or beyond 32 bits)
// converts to the processor's "indefinite" integer, whose low bytes are 0,
// in every level, tone and time code; ordinary values are not touched.
TEST(CardConversionsTest, DamagedValuesGiveZeroCodes) {
    const float damaged[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1e12f, -1e12f};
    for (const float value : damaged) {
        SCOPED_TRACE(value);
        EXPECT_EQ(TruncateToInt32(value), INT32_MIN);
        EXPECT_EQ(HzToToneCode(value), 0);
        EXPECT_EQ(SecondsToMs(value), 0);
    }
    EXPECT_EQ(LevelToVoxCode(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(LevelToVoxCode(400.0f), 0);  // 768 * 10^20 is beyond 32 bits
    EXPECT_EQ(LevelToAmplitude19(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(LevelToAmplitude39(500.0f), 0);
    EXPECT_EQ(TruncateToInt32(-2147483648.9), INT32_MIN);
    EXPECT_EQ(TruncateToInt32(2147483647.9), INT32_MAX);
    EXPECT_EQ(TruncateToInt32(-12.7), -12);
    EXPECT_EQ(HzToToneCode(1000.0f), 8191);
}
