#include "runtime/core/device/CardConversions.h"

#include <climits>
#include <cmath>

namespace {

// One attenuator step: the threshold the remainder is compared with (a
// double) and the amount subtracted (a float, so 0.8, 0.4 and 0.2 are
// slightly above their decimal values and a remainder of exactly 1 - 0.8
// stays below the 0.2 step).
struct AttenuatorStep {
    double threshold;
    float amount;
    uint8_t bit;
};

constexpr AttenuatorStep kAttenuatorSteps[] = {
    {12.0, 12.0f, 0x40}, {6.0, 6.0f, 0x20}, {3.0, 3.0f, 0x10}, {1.5, 1.5f, 0x08},
    {0.8, 0.8f, 0x04},   {0.4, 0.4f, 0x02}, {0.2, 0.2f, 0x01},
};

constexpr uint8_t kAttenuatorNegative = 0x80;

// 32767 * 10^((level - reference) / 20), truncated, with the level capped at
// the reference.
uint16_t CappedAmplitude(float level, double reference) {
    double db = level;
    if (db > reference) {
        db = reference;
    }
    return static_cast<uint16_t>(TruncateToInt32(32767.0 * std::pow(10.0, (db - reference) * 0.05)));
}

}  // namespace

int32_t TruncateToInt32(double value) {
    constexpr double kLimit = 2147483648.0;  // 2^31
    if (!(value > -kLimit - 1.0 && value < kLimit)) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(value);
}

uint8_t DbToAttenuatorBits(float db) {
    const bool negative = db < 0.0f;
    double remainder = std::fabs(static_cast<double>(db));
    uint8_t bits = 0;
    for (const auto& step : kAttenuatorSteps) {
        if (remainder >= step.threshold) {
            bits |= step.bit;
            remainder -= static_cast<double>(step.amount);
        }
    }
    if (negative) {
        bits |= kAttenuatorNegative;
    }
    return bits;
}

uint8_t ReceiveLevelBits(float level) {
    return DbToAttenuatorBits(static_cast<float>(-level - 10.0));
}

uint8_t TransmitLevelBits(float level) {
    return DbToAttenuatorBits(static_cast<float>(level + 9.3));
}

uint8_t LoggingLevelBits(float level, int flag) {
    return DbToAttenuatorBits(static_cast<float>(level + (flag != 0 ? 9.5 : 15.5)));
}

uint8_t LevelToVoxCode(float db) {
    const int32_t code = TruncateToInt32(768.0 * std::pow(10.0, db / 20.0));
    return static_cast<uint8_t>(code & 0xFF);
}

// Truncates toward zero and keeps the low 16 bits.
uint16_t HzToToneCode(float hz) {
    return static_cast<uint16_t>(TruncateToInt32(hz * 0.000125 * 65535));
}

float ToneCodeToFreq(uint16_t code) {
    constexpr float kHzPerCode = 8000.0f / 65535.0f;
    return static_cast<float>(code) * kHzPerCode;
}

void PutToneCode(float hz, uint8_t& high, uint8_t& low) {
    PutWord(FreqToToneCode(hz), high, low);
}

void PutWord(uint32_t value, uint8_t& high, uint8_t& low) {
    high = static_cast<uint8_t>((value >> 8) & 0xFF);
    low = static_cast<uint8_t>(value & 0xFF);
}

void LevelToAmplitude165(float level, uint8_t& high, uint8_t& low) {
    PutWord(CappedAmplitude(level, 16.5), high, low);
}

void LevelToAmplitude19Capped(float level, uint8_t& high, uint8_t& low) {
    PutWord(CappedAmplitude(level, 1.9), high, low);
}

uint8_t DcCurrentCode(int n) {
    constexpr int kZeroCurrent = 41;
    constexpr int kLast = 81;
    // Position 0 is "None" and anything beyond the list has no current
    // either; neither must turn into a current code.
    if (n == kZeroCurrent || n < 1 || n > kLast) {
        return 0;
    }
    if (n < kZeroCurrent) {
        return static_cast<uint8_t>(((kZeroCurrent - n) << 2) | 1);
    }
    return static_cast<uint8_t>(((n - kZeroCurrent) << 2) | 2);
}

uint8_t DtmfDigitCode(char c) {
    if (c >= '0' && c <= '9') {
        return static_cast<uint8_t>(c - '0');
    }
    if (c >= 'A' && c <= 'D') {
        return static_cast<uint8_t>(c - 'A' + 10);
    }
    if (c >= 'a' && c <= 'd') {
        return static_cast<uint8_t>(c - 'a' + 10);
    }
    if (c == '*') {
        return 14;
    }
    if (c == '#') {
        return 15;
    }
    return 0;
}
