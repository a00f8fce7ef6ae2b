/*
 * Stores, loads and copies the six values through one table of member pointers, so the three
 * operations cannot disagree on which values there are or on their order.
 */
#include "model/cards/CBusyMuteInfo.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CBusyMuteInfo, CCardData, 0)

namespace {
// The order here is the block's order: moving an entry changes how existing blocks are read.
constexpr uint32_t CBusyMuteInfo::*kValues[] = {
    &CBusyMuteInfo::m_nFreqIndex, &CBusyMuteInfo::m_nRcvrNumber, &CBusyMuteInfo::m_nLocalBusy,
    &CBusyMuteInfo::m_nLocalMute, &CBusyMuteInfo::m_nCrossBusy,  &CBusyMuteInfo::m_nCrossMute,
};
}  // namespace

void CBusyMuteInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1);
        for (auto value : kValues) {
            // Only the low 16 bits are stored: 65537 would come back as 1.
            ar << static_cast<uint16_t>(this->*value);
        }
    } else {
        uint32_t version = 0;
        ar >> version;
        for (auto value : kValues) {
            uint16_t word = 0;
            ar >> word;
            this->*value = word;
        }
    }
    CCardData::Serialize(ar);
}

CBusyMuteInfo& CBusyMuteInfo::CopyFrom(const CBusyMuteInfo& source) {
    for (auto value : kValues) {
        this->*value = source.*value;
    }
    CCardData::CopyFrom(source);
    return *this;
}
