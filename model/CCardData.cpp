/*
 * Archives, copies and compares a card's type and its place by cage and slot.
 */
#include "model/CCardData.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CCardData, CObject, 0)

void CCardData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1) << static_cast<uint16_t>(m_nCardType) << m_wCage << m_wSlot;
    } else {
        uint32_t version = 0;
        uint16_t type = 0;
        ar.ReadIntegers(version, type, m_wCage, m_wSlot);
        // Passing through 16 bits drops the sign and high bits: a stored -1 loads as 65535.
        m_nCardType = type;
    }
}

CCardData& CCardData::CopyFrom(const CCardData& other) {
    m_nCardType = other.m_nCardType;
    m_wCage = other.m_wCage;
    m_wSlot = other.m_wSlot;
    return *this;
}

int CCardData::IsEqual(const CCardData& other) const {
    return (m_nCardType == other.m_nCardType && m_wCage == other.m_wCage && m_wSlot == other.m_wSlot) ? 1 : 0;
}

// The cage decides before the slot: against a record at cage 2, slot 5, the location 1, 9 gives 1.
int CCardData::CompareLocation(uint16_t cage, uint16_t slot) const {
    if (cage == m_wCage && slot == m_wSlot) {
        return 0;
    }
    if (cage != m_wCage) {
        return cage < m_wCage ? 1 : -1;
    }
    return slot < m_wSlot ? 1 : -1;
}
