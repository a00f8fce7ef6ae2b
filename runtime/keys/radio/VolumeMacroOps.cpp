/*
 * Fills a volume set-up from the configuration or from the running position, and puts one back
 * onto the speakers and channels. Channel entries are packed without gaps in card index order, and
 * the readers stop at the first empty one. Speaker and telephone work goes through installed
 * hooks, which are tested before use. Apply passes over selected channels, so running
 * ApplySelections before it would leave the newly selected channels at their old levels.
 */
#include "runtime/keys/radio/VolumeMacroOps.h"

#include <vector>

#include "model/HandlerEvents.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CSpkrOptionData.h"
#include "model/cards/CTriInfo.h"
#include "model/macros/CVolumeMacroItem.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/cards/ChannelStatus.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/keys/core/ChannelState.h"
#include "runtime/keys/core/OwnPositionCard.h"
#include "runtime/keys/radio/CSelectHndlr.h"
#include "runtime/keys/radio/ChannelLevelPackets.h"
#include "runtime/keys/radio/ChannelSelection.h"
#include "runtime/keys/radio/ChannelVolumeLevels.h"

namespace {
constexpr int kFunctionSimulSelect = 53;
constexpr intptr_t kNotBound = 0x4000;
constexpr int kLastSpeaker = static_cast<int>(CVolumeMacroItem::kSpeakerCount) - 1;

// One shared set of hooks, empty until InstallVolumeMacroHost replaces it as a whole.
CVolumeMacroHost& Hooks() {
    static CVolumeMacroHost hooks;
    return hooks;
}

// Null when the own card is missing or of another type. SetDefaults then leaves the speaker
// volumes alone, and ApplySpeakerLevels sends every speaker.
const CPodInfo* OwnPositionOptions() {
    const auto* pic = dynamic_cast<const CPicInfo*>(GetOwnPositionCard());
    return pic != nullptr ? &pic->m_podInfo : nullptr;
}

// Calls visit(address, card, subIndex) for every channel of the card table
// in card index order: a TRC's one channel, then each receiver of a TRI.
template <class Visit>
void ForEachChannel(Visit visit) {
    // The address holds the card index in its low byte and the receiver in its high byte, so
    // receiver 2 of card 5 is 0x0205. A TRC has 0 in the high byte.
    for (const auto& [index, card] : TheCardTable().CardsByIndex()) {
        if (dynamic_cast<CRtTrcInfo*>(card) != nullptr) {
            visit(static_cast<uint16_t>(index & 0xFF), card, 0);
        } else if (dynamic_cast<CRtTriInfo*>(card) != nullptr) {
            for (int r = 1; r <= CTriInfo::kReceiverCount; ++r) {
                visit(static_cast<uint16_t>((r << 8) | (index & 0xFF)), card, r);
            }
        }
    }
}

// Writes entry i, growing the array when needed.
void PutEntry(CVolumeMacroItem& item, size_t i, uint32_t entry) {
    // Slots added by the growth start as empty entries, so a reader stops there if they are never
    // written.
    if (i >= item.m_entries.size()) {
        item.m_entries.resize(i + 1, CVolumeMacroItem::kEmptyEntry);
    }
    item.m_entries[i] = entry;
}

int DefaultPosition(CCardDef* card, int subIndex) {
    if (const auto* trc = dynamic_cast<const CTrcInfo*>(card); trc != nullptr && subIndex == 0) {
        return trc->m_nVolumeDefault;
    }
    if (const auto* tri = dynamic_cast<const CTriInfo*>(card)) {
        const CTriRcvrData* receiver = tri->GetRcvrData(subIndex);
        return receiver != nullptr ? receiver->m_nVolumeDefault : 0;
    }
    return 0;
}

// The channel named by an entry: its card when present, not on standby and
// having that circuit (a TRC's sub-index 0, a TRI's receiver 1 to 3). Entries
// come from files, so a circuit the card lacks is skipped rather than sent.
CCardDef* EntryCard(uint32_t entry, int& subIndex) {
    // Undoes the address layout of ForEachChannel: the low byte is the card index, the next byte
    // the sub-index. subIndex is written even when the result is null.
    CCardDef* card = TheCardTable().GetCard(static_cast<int>(entry & 0xFF));
    subIndex = static_cast<int>((entry >> 8) & 0xFF);
    if (card == nullptr || IsCardFailed(card) != 0) {
        return nullptr;
    }
    const bool trcChannel = dynamic_cast<CRtTrcInfo*>(card) != nullptr && subIndex == 0;
    const bool triReceiver =
        dynamic_cast<CRtTriInfo*>(card) != nullptr && subIndex >= 1 && subIndex <= CTriInfo::kReceiverCount;
    return trcChannel || triReceiver ? card : nullptr;
}

void SetSimulSelectAndTell(bool on) {
    // The mode is changed before the handlers are told, so one that reads it back during the
    // notification finds the new value.
    SetSimulSelectMode(on ? 1 : 0);
    NotifyHandlers(kFunctionSimulSelect, kNotBound, on ? 1 : 0, nullptr);
}

}  // namespace

void InstallVolumeMacroHost(const CVolumeMacroHost& hooks) {
    Hooks() = hooks;
}

namespace VolumeMacro {

void SetDefaults(CVolumeMacroItem& item) {
    if (const CPodInfo* options = OwnPositionOptions()) {
        for (int i = 0; i <= kLastSpeaker; ++i) {
            if (const CSpkrOptionData* speaker = options->GetSpkrOption(i)) {
                item.m_speakerVolumes[static_cast<size_t>(i)] =
                    static_cast<uint8_t>(speaker->m_nDefaultVolume);
            }
        }
    }
    // Counts channels rather than cards, so a TRI takes several entries in a row.
    size_t i = 0;
    ForEachChannel([&](uint16_t address, CCardDef* card, int subIndex) {
        PutEntry(item, i++,
                 CVolumeMacroItem::PackChannelEntry(address, DefaultPosition(card, subIndex), false, false));
    });
    item.m_bSimulSelect = 0;
    item.m_bTelephoneOnline = 0;
}

void CaptureCurrent(CVolumeMacroItem& item, bool withChannels) {
    const auto volumes = ThePositionState().GetSpeakerVolumes();
    // Bounded by the shorter of the two arrays; speakers beyond it keep their volume.
    for (size_t i = 0; i < item.m_speakerVolumes.size() && i < volumes.size(); ++i) {
        item.m_speakerVolumes[i] = volumes[i];
    }
    // Without channels the two mode flags are left alone as well as the entries.
    if (!withChannels) {
        return;
    }
    size_t i = 0;
    ForEachChannel([&](uint16_t address, CCardDef* card, int) {
        const uint32_t location = address;
        // ForEachChannel visits just these two card types, so when the first cast fails the second
        // one succeeds.
        const uint32_t entry = dynamic_cast<CRtTrcInfo*>(card) != nullptr
                                   ? dynamic_cast<CRtTrcInfo*>(card)->GetVolumeSnapshot(location)
                                   : dynamic_cast<CRtTriInfo*>(card)->GetVolumeSnapshot(location);
        PutEntry(item, i++, entry);
    });
    // Clears what an earlier, longer capture left behind; otherwise Apply would go on into those
    // old entries.
    for (; i < item.m_entries.size(); ++i) {
        item.m_entries[i] = CVolumeMacroItem::kEmptyEntry;
    }
    item.m_bSimulSelect = SimulSelectMode();
    item.m_bTelephoneOnline = Hooks().isTelephoneOnline && Hooks().isTelephoneOnline() ? 1 : 0;
}

void ApplySpeakerLevels(const CVolumeMacroItem& item, bool all) {
    const auto& apply = Hooks().applySpeaker;
    if (!apply) {
        return;
    }
    const CPodInfo* options = OwnPositionOptions();
    for (int i = 0; i <= kLastSpeaker; ++i) {
        // A null options pointer already makes this true, so the lookup below is reached only with
        // options present.
        bool onScreen = i == kLastSpeaker || all || options == nullptr;
        if (!onScreen) {
            const CSpkrOptionData* speaker = options->GetSpkrOption(i);
            // Set on the screen (the others are potentiometers).
            onScreen = speaker != nullptr && (speaker->m_nControl == CSpkrOptionData::kControlScreen ||
                                              speaker->m_nControl == CSpkrOptionData::kControlNone);
        }
        if (onScreen) {
            apply(i, item.m_speakerVolumes[static_cast<size_t>(i)], true);
        }
    }
    apply(kLastSpeaker, item.m_speakerVolumes[static_cast<size_t>(kLastSpeaker)], false);
}

void Apply(CVolumeMacroItem& item, bool all) {
    ApplySpeakerLevels(item, all);
    // The source of the volume and mute announcements is the macro item:
    // not a key of the channel, so every key of the channel follows.
    const void* source = &item;
    std::vector<ChannelLevelSlot> levels;
    for (const uint32_t entry : item.m_entries) {
        if (entry == CVolumeMacroItem::kEmptyEntry) {
            break;
        }
        int subIndex = 0;
        CCardDef* card = EntryCard(entry, subIndex);
        // A selected channel keeps its level and mute.
        if (card == nullptr || GetChannelSelectState(card, subIndex) != 0) {
            continue;
        }
        // Entry 0x80320205 reads as muted, position 0x32 = 50, receiver 2 of card 5. With a range
        // of 0 to 100 that position gives level 8.
        const auto address = static_cast<uint16_t>(entry & 0xFFFF);
        const auto position = static_cast<uint8_t>((entry >> 16) & 0xFF);
        const uint8_t level = LevelFromPosition(position, GetChannelMinVolume(card, subIndex),
                                                GetChannelMaxVolume(card, subIndex));
        ChannelLevelSlot& slot = levels.emplace_back();
        slot.address = address;
        slot.level = level;
        slot.selected = static_cast<uint8_t>(GetChannelSelectState(card, subIndex));
        // Receivers count from 1 but audio slots from 0, so receiver 2 uses slot 1; a TRC uses
        // slot 0.
        slot.audioSlot = card->GetAudioSlot(subIndex == 0 ? 0 : subIndex - 1);
        // The volume level has to be stored before GetMuteLevel is called below, because that
        // works from the channel's stored level.
        SetChannelVolumeLevel(level, card, subIndex);
        SetChannelVolumeStep(position, card, subIndex);
        // Each channel is first unmuted and announced at full level. A muted entry then sets the
        // mute again, so both kinds of entry pass through the same known state.
        SetChannelMuted(0, card, subIndex);
        NotifyByResource(address, StatusEvent::Volume, position, 0, source);
        NotifyByResource(address, StatusEvent::Mute, level, 0, source);
        if ((entry & 0x80000000U) != 0) {
            const uint8_t muteLevel = GetMuteLevel(card, subIndex);
            SetChannelMuted(1, card, subIndex);
            NotifyByResource(address, StatusEvent::Mute, muteLevel, 1, source);
            // Only the level to be sent is replaced; the stored volume level stays the unmuted
            // one. The slot reference is still valid, since nothing is added to the vector until
            // the next entry.
            slot.level = muteLevel;
        }
    }
    // Sent once after the loop, when each slot holds its final level, muted or not.
    SendChannelLevels(ProgramPacketSender(), levels);
    if (item.m_bTelephoneOnline != 0 && Hooks().pressTelephoneOnline) {
        Hooks().pressTelephoneOnline();
    }
}

void ApplySelections(CVolumeMacroItem& item) {
    // Old selections go first, and the mode is set before any channel is selected, so the loop
    // starts from an empty selection in the mode of the set-up.
    DeselectAll();
    SetLastSingleSelection(nullptr);
    const bool simultaneous = item.m_bSimulSelect != 0;
    SetSimulSelectAndTell(simultaneous);
    bool selectedAny = false;
    for (const uint32_t entry : item.m_entries) {
        // In single select the search ends after the first channel really selected. A marked
        // channel without a key does not count, so a later marked one can still take its place.
        if (entry == CVolumeMacroItem::kEmptyEntry || (selectedAny && !simultaneous)) {
            break;
        }
        int subIndex = 0;
        CCardDef* card = EntryCard(entry, subIndex);
        // Bit 30 marks a selected channel, beside the mute mark in bit 31.
        if (card == nullptr || (entry & 0x40000000U) == 0) {
            continue;
        }
        CKeyPressHndlr* owner = FindSelectableHandler(static_cast<uint16_t>(entry & 0xFFFF));
        if (owner != nullptr) {
            SelectChannelFor(owner, card, subIndex, 1);
            selectedAny = true;
        }
    }
    // A simultaneous mode announced above is taken back here, and the item itself is changed to
    // match.
    if (!selectedAny) {
        item.m_bSimulSelect = 0;
        SetSimulSelectAndTell(false);
    }
}

}  // namespace VolumeMacro
