#include "model/functions/CAniVotedListEntry.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CAniVotedListEntry, CObject, 0)

namespace {

using T = CAniVotedListEntry;

const CField<T> kFields[] = {
    OwnField(&T::m_strVoterChannel),
    OwnField(&T::m_nVoterPort),
    OwnField(&T::m_strSelectChannel),
};

}  // namespace

std::span<const CField<CAniVotedListEntry>> CAniVotedListEntry::Fields() {
    return kFields;
}

CAniVotedListEntry& CAniVotedListEntry::CopyFrom(const CAniVotedListEntry& other) {
    CopyFields<T>(*this, other, kFields);
    return *this;
}

void CAniVotedListEntry::Serialize(CArchive& ar) {
    ExchangeVersionOneRecord<T>(ar, *this, kFields);
}
