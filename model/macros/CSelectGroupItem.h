#pragma once

#include <cstdint>
#include <vector>

#include "platform/CObject.h"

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
