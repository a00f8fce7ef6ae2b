#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/FieldTable.h"
#include "platform/CObject.h"

// One entry of an ANI Voted Display key's voter list: which channel is
// selected when a unit id arrives on a voter input of a voted receive
// channel. Both channels are TRC card names of the system map.
// Block: DWORD 1 (not compared), voter channel, DWORD voter port, select
// channel.
class CAniVotedListEntry : public CObject {
    DECLARE_SERIAL_CLASS(CAniVotedListEntry)
public:
    CAniVotedListEntry() = default;
    CAniVotedListEntry(const CAniVotedListEntry&) = delete;
    CAniVotedListEntry& operator=(const CAniVotedListEntry&) = delete;

    CAniVotedListEntry& CopyFrom(const CAniVotedListEntry& other);
    void Serialize(CArchive& ar) override;
    // The fields after the version, in archive order.
    static std::span<const CField<CAniVotedListEntry>> Fields();

    std::string m_strVoterChannel;
    int32_t m_nVoterPort = 1;  // voter input 1 to 8
    std::string m_strSelectChannel;
};
