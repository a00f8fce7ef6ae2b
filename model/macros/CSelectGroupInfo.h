#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

// One stored select group of "SELGRPS.MAC", under the select group key's
// name: the channels it selects, owned.
// Block: DWORD 1, then the count and each CSelectGroupInfo as an object
// record.
class CSelObArray : public CObject {
    DECLARE_SERIAL_CLASS(CSelObArray)
public:
    CSelObArray() = default;
    CSelObArray(const CSelObArray&) = delete;
    CSelObArray& operator=(const CSelObArray&) = delete;

    // A damaged block leaves the entries as they were.
    void Serialize(CArchive& ar) override;

    std::vector<std::unique_ptr<CSelectGroupInfo>> m_entries;
};

// The older form of a stored select group, still read and recalled but
// never written by the position program: 256 channel addresses, empty ones
// 0xFFFF. Block: the count, then the 16-bit addresses.
class CSelectGroupItem : public CObject {
    DECLARE_SERIAL_CLASS(CSelectGroupItem)
public:
    static constexpr uint16_t kEmpty = 0xFFFF;

    void Serialize(CArchive& ar) override;

    std::vector<uint16_t> m_addresses;
};
