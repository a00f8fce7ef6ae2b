#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/CObject.h"

// A stored listening set-up of the position: the volume of each of its 15
// speakers and one entry per radio channel (volume slider, muted, selected),
// with the simultaneous select and telephone on-line modes. The objects of
// "VUMACRO.MAC" and the whole of "VULOCAL.SET".
//
// Block as written (version 3): DWORD 3, DWORD speaker count (15), that many
// speaker volume bytes, WORD simultaneous select flag (from version 2), WORD
// telephone on-line flag (version 3 only), the entry count, the entries as
// DWORDs. On load both flags are cleared first; the version and the speaker
// count are taken as read (speaker bytes beyond 15 are skipped).
class CVolumeMacroItem : public CObject {
    DECLARE_SERIAL_CLASS(CVolumeMacroItem)
public:
    static constexpr size_t kSpeakerCount = 15;
    static constexpr uint32_t kEmptyEntry = 0xFFFFFFFF;
    static constexpr size_t kDefaultEntryCount = 256;

    // An item of that many empty entries, speaker volumes 0, simultaneous
    // select on and telephone on-line off.
    explicit CVolumeMacroItem(size_t entryCount = kDefaultEntryCount);

    void Serialize(CArchive& ar) override;

    // A channel entry: bits 0-15 the channel address (card index, then the
    // sub-index: 0 for a TRC, 1 to 3 for a TRI receiver), bits 16-29 the
    // volume slider position (0-100), bit 30 selected, bit 31 muted.
    static uint32_t PackChannelEntry(uint16_t location, int position, bool muted, bool selected);

    // One per channel in the order written; kEmptyEntry ends the list.
    std::vector<uint32_t> m_entries;
    int32_t m_bSimulSelect = 1;                             // archived as a WORD
    int32_t m_bTelephoneOnline = 0;                         // archived as a WORD
    std::array<uint8_t, kSpeakerCount> m_speakerVolumes{};  // percent, speakers 0 to 14
};
