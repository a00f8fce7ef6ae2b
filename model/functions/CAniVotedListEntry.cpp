/*
 * Archives and copies one voter list entry from a single field table. Serialize and CopyFrom share
 * that table, so a member left out of it is neither saved nor copied.
 */
#include "model/functions/CAniVotedListEntry.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CAniVotedListEntry, CObject, 0)

namespace {

// Fields are recognised by position alone, so reordering entries would misread blocks already
// stored.
const CField<CAniVotedListEntry> kAniVotedListEntryFields[] = {
    OwnField(&CAniVotedListEntry::m_strVoterChannel),
    OwnField(&CAniVotedListEntry::m_nVoterPort),
    OwnField(&CAniVotedListEntry::m_strSelectChannel),
};

}  // namespace

std::span<const CField<CAniVotedListEntry>> CAniVotedListEntry::Fields() {
    return kAniVotedListEntryFields;
}

CAniVotedListEntry& CAniVotedListEntry::CopyFrom(const CAniVotedListEntry& other) {
    CopyFields<CAniVotedListEntry>(*this, other, kAniVotedListEntryFields);
    return *this;
}

void CAniVotedListEntry::Serialize(CArchive& ar) {
    ExchangeVersionOneRecord<CAniVotedListEntry>(ar, *this, kAniVotedListEntryFields);
}
