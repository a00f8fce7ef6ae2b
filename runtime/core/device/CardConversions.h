#pragma once

#include <cstdint>

// Conversions from the operator-facing settings of the card definitions
// (levels in dB or dBm, tone frequencies in Hz, DC keying currents, DTMF
// digits) to the byte codes the cards' configuration blocks, setup packets
// and commands carry. All are pure functions.

// A value truncated toward zero to 32 bits, as the processor's conversion
// gives it: a value that is not a number or lies outside the 32-bit range
// (a damaged level or frequency in a configuration) gives 0x80000000, whose
// low bytes are 0, instead of an undefined conversion.
int32_t TruncateToInt32(double value);

// The card's attenuator: seven steps of 12, 6, 3, 1.5, 0.8, 0.4 and 0.2 dB
// (bits 0x40 down to 0x01) and a sign bit (0x80). The steps are switched in
// from the largest while the remainder reaches them.
uint8_t DbToAttenuatorBits(float db);
// Receive level: the attenuator bits of (-level - 10).
uint8_t ReceiveLevelBits(float level);
// Transmit level: the attenuator bits of (level + 9.3).
uint8_t TransmitLevelBits(float level);
// Logging output level: the attenuator bits of (level + 9.5) for the P.A.
// output (flag not 0), else of (level + 15.5).
uint8_t LoggingLevelBits(float level, int flag);
// VOX threshold: the low byte of 768 * 10^(dB / 20), truncated.
uint8_t LevelToVoxCode(float db);

// The 16-bit tone code of a frequency: Hz * 65535 / 8000, truncated.
uint16_t HzToToneCode(float hz);
// The same code under the name the card runtimes use.
inline uint16_t FreqToToneCode(float hz) {
    return HzToToneCode(hz);
}
// The frequency of a tone code: code * 8000 / 65535 Hz.
float ToneCodeToFreq(uint16_t code);
// The tone code of a frequency, high byte then low byte.
void PutToneCode(float hz, uint8_t& high, uint8_t& low);
// The low 16 bits of a value, high byte then low byte.
void PutWord(uint32_t value, uint8_t& high, uint8_t& low);
// A 16-bit value low byte first, as the packed card states and the line
// assignment records hold it.
inline void PutWordLowFirst(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}
inline uint16_t GetWordLowFirst(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}
// The same for a 32-bit value.
inline void PutDwordLowFirst(uint8_t* at, uint32_t value) {
    PutWordLowFirst(at, static_cast<uint16_t>(value));
    PutWordLowFirst(at + 2, static_cast<uint16_t>(value >> 16));
}
inline uint32_t GetDwordLowFirst(const uint8_t* at) {
    return GetWordLowFirst(at) | static_cast<uint32_t>(GetWordLowFirst(at + 2)) << 16;
}

// Tone amplitudes relative to full scale (32767) at a reference level,
// the level capped at the reference; high byte then low byte. Computed in
// double precision from the single-precision level.
void LevelToAmplitude165(float level, uint8_t& high, uint8_t& low);
void LevelToAmplitude19Capped(float level, uint8_t& high, uint8_t& low);

// DC keying code of DC current list position n (1 = -20.0 mA, 41 = 0 mA,
// 81 = +20.0 mA, 0.5 mA apart): the magnitude in 0.5 mA steps in bits 2-7,
// the direction in bits 0-1 (1 negative, 2 positive); 0 for 0 mA.
uint8_t DcCurrentCode(int n);

// '0'-'9' give 0-9, 'A'-'D' (either case) 10-13, '*' 14, '#' 15, anything else 0.
uint8_t DtmfDigitCode(char c);
