#include "model/functions/CAniVotedListEntry.h"

#include "model/functions/FunctionArchive.h"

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
    m_strVoterChannel = other.m_strVoterChannel;
    m_nVoterPort = other.m_nVoterPort;
    m_strSelectChannel = other.m_strSelectChannel;
    return *this;
}

void CAniVotedListEntry::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_strVoterChannel);
    Exchange(ar, m_nVoterPort);
    Exchange(ar, m_strSelectChannel);
}
