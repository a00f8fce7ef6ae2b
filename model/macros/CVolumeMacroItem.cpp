/*
 * Archives a listening set-up and packs the channel entries it holds. Storing writes the newest
 * layout, while loading also takes older ones by reading each flag only where the version has it.
 * Channel entries pass through the archive as whole DWORDs; only PackChannelEntry knows their
 * bits.
 */
#include "model/macros/CVolumeMacroItem.h"

#include "model/functions/FunctionArchive.h"
#include "platform/CArchive.h"
#include "platform/Exceptions.h"

IMPLEMENT_SERIAL_CLASS(CVolumeMacroItem, CObject, 0)

namespace {
constexpr uint32_t kVolumeMacroItemVersion = 3;
}  // namespace

CVolumeMacroItem::CVolumeMacroItem(size_t entryCount) : m_entries(entryCount, kEmptyEntry) {}

// The mask keeps the position within 14 bits, clear of the two flag bits. For example, location
// 0x0102 at position 50, selected and not muted, gives 0x40320102.
uint32_t CVolumeMacroItem::PackChannelEntry(uint16_t location, int position, bool muted, bool selected) {
    return location | (static_cast<uint32_t>(position & 0x3FFF) << 16) | (selected ? 1u << 30 : 0u) |
           (muted ? 1u << 31 : 0u);
}

void CVolumeMacroItem::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << kVolumeMacroItemVersion << static_cast<uint32_t>(kSpeakerCount);
        ar.Write(m_speakerVolumes.data(), m_speakerVolumes.size());
        ExchangeAsWord(ar, m_bSimulSelect);
        ExchangeAsWord(ar, m_bTelephoneOnline);
        ar.WriteCount(m_entries.size());
        for (uint32_t entry : m_entries) {
            ar << entry;
        }
        return;
    }
    // Cleared because an older block may lack them, and the simultaneous select flag otherwise
    // defaults to 1.
    m_bSimulSelect = 0;
    m_bTelephoneOnline = 0;
    uint32_t version = 0;
    uint32_t speakers = 0;
    ar >> version >> speakers;
    // The stored speaker count is checked against the bytes left before
    // they are read; volumes past the 15 speakers are dropped.
    if (speakers > ar.BytesRemaining()) {
        throw CArchiveException(CArchiveException::endOfFile, "speaker volumes past the end of the data");
    }
    for (uint32_t i = 0; i < speakers; ++i) {
        uint8_t volume = 0;
        ar >> volume;
        // Surplus bytes are still read, so that the flags behind them line up; with fewer than 15,
        // the remaining volumes keep their values.
        if (i < kSpeakerCount) {
            m_speakerVolumes[i] = volume;
        }
    }
    if (version > 1) {
        ExchangeAsWord(ar, m_bSimulSelect);
    }
    if (version == 3) {
        ExchangeAsWord(ar, m_bTelephoneOnline);
    }
    const size_t count = ar.ReadCount(sizeof(uint32_t));
    std::vector<uint32_t> entries(count);
    for (uint32_t& entry : entries) {
        ar >> entry;
    }
    m_entries = std::move(entries);
}
