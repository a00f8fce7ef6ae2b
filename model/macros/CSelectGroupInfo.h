#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/CObject.h"

// One channel of a stored select group.
// Block (31 bytes): DWORD version (taken as read), WORD channel address,
// DWORD card type, 4 bytes burst tone code, BYTE frequency number, 16 bytes
// burst tone name (zero-filled).
class CSelectGroupInfo : public CObject {
    DECLARE_SERIAL_CLASS(CSelectGroupInfo)
public:
    static constexpr size_t kNameBytes = 16;

    void Serialize(CArchive& ar) override;

    uint16_t m_wChannelAddress = 0;  // card index in the low byte, sub-index in the high byte
    int32_t m_nCardType = 0;
    std::array<uint8_t, 4> m_burstToneCode{};  // as the TRC runtime keeps it
    uint8_t m_byFrequency = 0;                 // 0-based frequency number
    std::string m_strBurstToneName;            // at most 16 characters
};
