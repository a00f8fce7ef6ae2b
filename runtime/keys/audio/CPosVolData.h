#pragma once

#include <cstdint>

#include "platform/CObject.h"

// One other position's listening settings at this position: how loud it is
// heard (level 0 silent to 15) and on which speaker (0 "Unsel", 1 to 10
// "Aux 1" to "Aux 10"). Block: DWORD version (written as 1, any value
// read), WORD level, WORD speaker; a level above 15 or a speaker above 10
// makes the record damaged.
class CPosVolData : public CObject {
    DECLARE_SERIAL_CLASS(CPosVolData)
public:
    static constexpr uint32_t kPosVolDataVersion = 1;
    static constexpr uint16_t kMaxLevel = 15;
    static constexpr uint16_t kMaxSpeaker = 10;

    CPosVolData() = default;
    CPosVolData(uint16_t level, uint16_t speaker) : m_wLevel(level), m_wSpeaker(speaker) {}

    void Serialize(CArchive& ar) override;

    uint32_t m_dwVersion = kPosVolDataVersion;
    uint16_t m_wLevel = 0;
    uint16_t m_wSpeaker = 0;
};
