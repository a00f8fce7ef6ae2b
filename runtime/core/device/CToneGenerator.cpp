/*
 * Plays and silences ring sounds by sending tone-on and tone-off packets to the local interface
 * card. Ring and test requests share the on flag and the tone number: the on flag decides whether
 * a new ring is taken, the test flag whether a ring stop is obeyed. Both start paths check the
 * tone number, record the state and use the same packet builder.
 */
#include "runtime/core/device/CToneGenerator.h"

#include <algorithm>

#include "runtime/core/device/CardConversions.h"

const std::array<CToneGenerator::Tone, CToneGenerator::kToneCount> CToneGenerator::kTones = {{
    {25, 1000, 10361, 800, 10361, {2000, 4000, 0, 0, 0, 0}},
    {100, 1800, 10361, 1000, 10361, {400, 200, 400, 200, 400, 2000}},
    {25, 2000, 10361, 1600, 10361, {2000, 4000, 0, 0, 0, 0}},
    {25, 620, 10361, 480, 10361, {2000, 4000, 0, 0, 0, 0}},
    {40, 1000, 10361, 800, 10361, {2000, 4000, 0, 0, 0, 0}},
    {15, 1000, 10361, 800, 10361, {2000, 3000, 0, 0, 0, 0}},
    {30, 1000, 10361, 800, 10361, {1000, 500, 1000, 3000, 0, 0}},
    {25, 1000, 10361, 800, 10361, {500, 300, 500, 3000, 0, 0}},
    {25, 1000, 10361, 800, 10361, {1000, 500, 500, 500, 1000, 3500}},
    {25, 1000, 10361, 800, 10361, {300, 500, 1000, 500, 300, 3400}},
    {25, 620, 10361, 480, 10361, {400, 200, 400, 2000, 0, 0}},
    {500, 2000, 10361, 800, 10361, {65535, 0, 0, 0, 0, 0}},
}};

namespace {

bool IsTone(int tone) {
    return tone >= 0 && tone < CToneGenerator::kToneCount;
}

}  // namespace

// The scale runs backwards: volume 10 gives 1 and volume 0 gives 11, the byte an out-of-range
// volume also gets.
uint8_t CToneGenerator::LevelByte(int volume) {
    return static_cast<uint8_t>(volume >= 0 && volume <= 10 ? 11 - volume : 11);
}

// Adding 5 before the integer division rounds to the nearest step: 44 gives 49 / 10 = 4, 45 gives
// 50 / 10 = 5.
int CToneGenerator::VolumeOfPercent(int percent) {
    return (std::clamp(percent, 0, 100) + 5) / 10;
}

void CToneGenerator::StartTone(int tone, int priority, int volume) {
    if (!IsTone(tone)) {
        return;
    }
    if (m_bOn != 0 && !(m_nPriority == 0 && priority == 1)) {
        return;
    }
    m_bOn = 1;
    m_nPriority = priority;
    m_nTone = tone;
    SendTone(tone, volume);
}

void CToneGenerator::StopTone() {
    if (m_bTest != 0) {
        return;
    }
    m_bOn = 0;
    SendToneOff();
}

// A stop clears neither value, so ask IsToneOn whether the tone is still on.
void CToneGenerator::GetTone(int& tone, int& priority) const {
    tone = m_nTone;
    priority = m_nPriority;
}

void CToneGenerator::StartTestTone(int tone, int volume) {
    if (!IsTone(tone)) {
        return;
    }
    m_bTest = 1;
    m_bOn = 1;
    m_nTone = tone;
    SendTone(tone, volume);
}

void CToneGenerator::StopTestTone() {
    m_bTest = 0;
    m_bOn = 0;
    SendToneOff();
}

// The index is not checked here; callers must have passed IsTone. Eleven two-byte words and the
// level byte make up the 23 bytes of kTonePayload, so the two must change together.
void CToneGenerator::SendTone(int tone, int volume) {
    const Tone& t = kTones[static_cast<size_t>(tone)];
    uint8_t* packet = NewPacketTo(kAddrLocalCic, kToneOpcode, kToneOn, kTonePayload);
    uint8_t* p = packet + CardPacket::kHeaderSize;
    const auto put = [&p](uint16_t word) {
        PutWord(word, p[0], p[1]);
        p += 2;
    };
    put(t.p0);
    // For example 1000 Hz becomes 8191, sent as 0x1F 0xFF.
    put(HzToToneCode(static_cast<float>(t.frequency1)));
    put(t.p2);
    put(HzToToneCode(static_cast<float>(t.frequency2)));
    put(t.p4);
    for (const uint16_t c : t.cadence) {
        put(c);
    }
    *p = LevelByte(volume);
    SendCommands();
}

void CToneGenerator::SendToneOff() {
    NewPacketTo(kAddrLocalCic, kToneOpcode, kToneOff, 0);
    SendCommands();
}
