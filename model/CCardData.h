#pragma once

#include <cstdint>

#include "platform/CObject.h"

// A card reference: card type code, cage and slot. Archived as a 10-byte
// block: DWORD version 1 (ignored on load), WORD type, WORD cage, WORD slot.
class CCardData : public CObject {
    DECLARE_SERIAL_CLASS(CCardData)
public:
    CCardData() = default;
    CCardData(int32_t cardType, uint16_t cage, uint16_t slot)
        : m_nCardType(cardType), m_wCage(cage), m_wSlot(slot) {}

    void Serialize(CArchive& ar) override;

    CCardData& CopyFrom(const CCardData& other);
    // 1 when type, cage and slot are all equal.
    int IsEqual(const CCardData& other) const;
    // 0 when cage and slot equal this record's; else the cages are compared,
    // then the slots: 1 when the given value is lower than this record's,
    // -1 when it is higher.
    int CompareLocation(uint16_t cage, uint16_t slot) const;

    // Card index on the bus: cage * 16 + slot.
    int CardIndex() const { return m_wCage * 16 + m_wSlot; }

    // Held as 32 bits, archived as a WORD (low 16 bits, zero-extended on load).
    int32_t m_nCardType = 0;
    uint16_t m_wCage = 0;
    uint16_t m_wSlot = 0;
};
