// The channel side of the position state: channel keys, the busy lists,
// and the refresh of the channel keys from the runtime card objects.
#include "model/HandlerEvents.h"
#include "model/PatchGroups.h"
#include "runtime/core/app/CPositionState.h"

#include <array>
#include <mutex>
#include <utility>

#include "model/CCardArray.h"
#include "model/cards/CBusyMuteInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/macros/CVolumeMacroItem.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/cards/ChannelStatus.h"

namespace {

// Resource events of the channel keys, numbered as the key functions that
// take them (auxiliary input and output, R2 mute, repeater disable, self
// repeat, voter cell), and the channel events.
// Function type of the Auxiliary Output keys.
constexpr int kFunctionAuxOutput = 9;

// Indicators of event 14.
constexpr int kIndicatorCallLight = 175;
constexpr int kIndicatorClearPatch = 179;
constexpr int kIndicatorEipTone = 180;
constexpr int kIndicatorOwnConference = 182;
constexpr int kIndicatorOtherConference = 183;

constexpr int kExternalInputs = 6;

void Raise(uint32_t resource, int event, intptr_t first, intptr_t second, const void* source = nullptr) {
    NotifyByResource(resource, event, first, second, source);
}

// Event 8 for each external input (0 to 5) that is not idle.
void RaiseActiveInputs(uint32_t resource, uint8_t inputs, uint16_t key) {
    // The input bits are active low: a clear bit is an active input. Inputs 0x3D have just bit 1
    // clear, so key 0x0012 gets one event, whose last value is 0x10012, the input number above the
    // key.
    for (int i = 0; i < kExternalInputs; ++i) {
        if ((inputs & (1u << i)) == 0) {
            Raise(resource, StatusEvent::AuxInput, 0, static_cast<intptr_t>(i) << 16 | key);
        }
    }
}

// The card state events: a ready card clears the failure; an off-line card
// (state 3) is shown off line, any other as failed; then the voter cells.
void RaiseCardState(uint32_t resource, uint8_t cardState) {
    // The voter event carries 1 for a ready card and 2 for any other state, so both branches must
    // raise it for the voter cells to follow the card.
    if (cardState == 0) {
        Raise(resource, StatusEvent::CardFailure, 0, 0);
        Raise(resource, StatusEvent::Voter, 1, 0);
    } else {
        Raise(resource,
              cardState == CRtCardDef::kCardOffLine ? StatusEvent::CardOffLine : StatusEvent::CardFailure, 0,
              1);
        Raise(resource, StatusEvent::Voter, 2, 0);
    }
}

// Adds the channel to a patch group and announces it.
void EnterPatchGroup(uint8_t group, uint16_t channel) {
    // The registry is filled before the event goes out, so a handler that looks the group up finds
    // the channel in it. The event's last value holds the group above a low byte of 1: group 5
    // gives 0x501.
    ThePositionRuntime().PatchGroupRegistry().Add(group, ChannelKeyItem(channel));
    Raise(channel, StatusEvent::PatchGroupStatus, channel, static_cast<intptr_t>(group) << 8 | 1);
}

bool ListHolds(const CChannelKeyListMap& map, uint16_t listKey, uint16_t channel) {
    return map.IsInList(listKey, ChannelKeyItem(channel));
}

// The key of a TRC at its current frequency.
uint16_t CurrentKey(const CRtTrcInfo& trc) {
    // This is the selected frequency. IsBusiedByActiveChannel deliberately pairs it with the
    // reported frequency of the active card.
    return CPositionState::MakeChannelKey(&trc, 0, trc.GetFrequency());
}

}  // namespace

uint16_t CPositionState::MakeChannelKey(const CCardDef* card, int subIndex, int channel) {
    return card == nullptr ? MakeEntryKey(CCardData(), subIndex, channel)
                           : MakeEntryKey(card->m_card, subIndex, channel);
}

uint16_t CPositionState::MakeEntryKey(const CCardData& entry, int subIndex, int channel) {
    // Channel 2, sub-index 0, cage 1, slot 5 gives 0x2015. Each part keeps its low four bits, so
    // values must stay within 0 to 15: channel 16 would give the same key as channel 0.
    return static_cast<uint16_t>(((channel & 0x0F) << 12) | ((subIndex & 0x0F) << 8) |
                                 ((entry.m_wCage & 0x0F) << 4) | (entry.m_wSlot & 0x0F));
}

uint16_t CPositionState::MakeEntryKey(const CBusyMuteInfo& entry) {
    // At cage 1, slot 5, receiver 2 of a TRI becomes 0x0215, while frequency position 3 of a TRC
    // becomes 0x3015.
    if (entry.m_nCardType == kCardTypeTri) {
        return MakeEntryKey(entry, static_cast<int>(entry.m_nRcvrNumber), 0);
    }
    return MakeEntryKey(entry, 0, static_cast<int>(entry.m_nFreqIndex));
}

void CPositionState::BuildBusyLists() {
    CChannelKeyListMap& local = ThePositionRuntime().LocalBusyMap();
    CChannelKeyListMap& cross = ThePositionRuntime().CrossBusyMap();
    // Both maps are emptied first, since the loop below just adds: without this, pairs dropped
    // from the card table would stay in the lists after a rebuild.
    local.RemoveAll();
    cross.RemoveAll();
    for (const auto& [index, card] : TheCardTable().CardsByIndex()) {
        const CTrcInfo* trc = DynamicDowncast<CTrcInfo>(card);
        if (trc == nullptr || trc->GetCardType() != kCardTypeTrc) {
            continue;
        }
        for (size_t i = 0; i < trc->m_freqList.size(); ++i) {
            const CFreqInfo* freq = trc->m_freqList[i].get();
            if (freq == nullptr) {
                continue;
            }
            // The position in the frequency list is the channel part of the key. Null elements are
            // passed over but still count, so the frequencies after them keep their numbers.
            const uint16_t freqKey = MakeChannelKey(trc, 0, static_cast<int>(i));
            for (const auto& entry : freq->m_busyMuteList) {
                if (entry == nullptr) {
                    continue;
                }
                const uint16_t entryKey = MakeEntryKey(*entry);
                // The two flags are independent, so one entry can land in both maps, in one or in
                // neither.
                if (entry->m_nLocalBusy != 0) {
                    local.Add(freqKey, ChannelKeyItem(entryKey));
                }
                if (entry->m_nCrossBusy != 0) {
                    cross.Add(freqKey, ChannelKeyItem(entryKey));
                }
            }
        }
    }
}

int CPositionState::HasLocalBusyPair(const CCardArray& cards) const {
    const int count = cards.GetLastUsedIndex() + 1;
    if (count <= 1) {
        return 0;
    }
    const CChannelKeyListMap& local = ThePositionRuntime().LocalBusyMap();
    for (int i = 0; i < count; ++i) {
        const auto* outer = dynamic_cast<const CRtTrcInfo*>(cards.GetAt(i));
        if (outer == nullptr) {
            return 0;
        }
        const uint16_t listKey = CurrentKey(*outer);
        // The inner walk starts at 0, not at i + 1, because the lists have a direction: A's list
        // may hold B while B's list doesn't hold A.
        for (int j = 0; j < count; ++j) {
            const auto* inner = dynamic_cast<const CRtTrcInfo*>(cards.GetAt(j));
            // A channel is no pair with itself.
            if (inner == nullptr || j == i) {
                continue;
            }
            if (ListHolds(local, listKey, CurrentKey(*inner))) {
                return 1;
            }
        }
    }
    return 0;
}

int CPositionState::IsBusiedByActiveChannel(const CRtTrcInfo* card) const {
    if (card == nullptr) {
        return 0;
    }
    CPositionRuntime& runtime = ThePositionRuntime();
    // Without busy lists nothing busies a channel: the card walk (a type
    // check per card) is spared on every channel check of a key press.
    if (runtime.LocalBusyMap().IsEmpty() && runtime.CrossBusyMap().IsEmpty()) {
        return 0;
    }
    const uint16_t channel = CurrentKey(*card);
    for (const auto& [index, other] : runtime.CardTable().CardsByIndex()) {
        const auto* trc = dynamic_cast<const CRtTrcInfo*>(other);
        if (trc == nullptr) {
            continue;
        }
        const bool active = trc->GetBusyState() != 0 || trc->GetTransmitStateWord() != 0;
        if (!active || trc->GetCardState() != CRtCardDef::kCardReady) {
            continue;
        }
        // The list is looked up under the frequency the active card reports, not the one selected
        // for it. A card at cage 1, slot 5 that reports frequency 2 is looked up under 0x2015.
        const uint16_t listKey = MakeChannelKey(trc, 0, trc->GetReportedFrequency());
        const CChannelKeyListMap& lists =
            trc->IsBusyFromThisPosition() != 0 ? runtime.LocalBusyMap() : runtime.CrossBusyMap();
        if (ListHolds(lists, listKey, channel)) {
            return 1;
        }
    }
    return 0;
}

void CPositionState::RefreshChannelStatus() {
    for (const auto& [index, card] : TheCardTable().CardsByIndex()) {
        if (IsCardFailed(card) != 0) {
            continue;
        }
        if (auto* trc = dynamic_cast<CRtTrcInfo*>(card)) {
            RefreshTrcStatus(*trc, index);
        } else if (auto* tri = dynamic_cast<CRtTriInfo*>(card)) {
            RefreshTriStatus(*tri, index);
        }
    }
    // Without an installed host a pending capture stays noted, because the flag is cleared only
    // inside this branch.
    if (CKeyHandlerHost* services = ThePositionRuntime().Service<CKeyHandlerHost>().Installed()) {
        CVolumeMacroItem& item = ThePositionRuntime().LocalVolumeItem();
        int argument = 0;
        bool pending = false;
        {
            // Flag and argument are taken together and cleared before the capture starts. A save
            // held back while the capture runs then sets them anew; clearing them afterwards would
            // lose that request.
            std::lock_guard guard(m_lock);
            pending = std::exchange(m_bVolumeCapturePending, false);
            argument = std::exchange(m_nPendingCaptureArgument, 0);
        }
        // The capture must come before ApplyVolumes, or the older values in the item would be put
        // over the volumes changed since the last write.
        if (pending) {
            services->CaptureCurrentVolumes(item, argument);
        }
        services->ApplyVolumes(item, 0);
        services->ApplyVolumeSelections(item);
    }
}

void CPositionState::RefreshTrcStatus(CRtTrcInfo& card, uint16_t k) {
    std::array<uint8_t, CRtTrcInfo::kPackedStateSize> packed{};
    // A state of any other length is not decoded, and the channel gets no events at all, since the
    // fixed byte positions used below would not hold.
    if (card.SaveState(packed) != packed.size()) {
        return;
    }
    // Goes out ahead of the group events, so that the group read below is shown on a cleared key.
    Raise(k, StatusEvent::Indication, kIndicatorClearPatch, 0);
    // The frequency counts from 0 but is reported from 1, in the top byte: frequency 2 gives
    // 0x03000001.
    Raise(k, StatusEvent::FrequencyReport, 0,
          static_cast<intptr_t>((card.GetFrequency() & 0xFF) + 1) << 24 | 1, &card);

    CKeyHandlerHost* services = ThePositionRuntime().Service<CKeyHandlerHost>().Installed();
    // Group 0 means no patch and matches neither branch. Radio patch groups are entered in the
    // registry, while conference groups just set an indicator.
    const uint8_t group = packed[8];
    if (group >= 1 && group <= PatchGroup::LastRadioPatch) {
        EnterPatchGroup(group, k);
    } else if (group > PatchGroup::LastRadioPatch) {
        // Groups from 65 on are the conferences of the positions, named by
        // their letters.
        const char letter = services != nullptr ? services->GetPositionLetter() : 0;
        // A group of 66 is the conference of letter 'B': it is the own one where the host answers
        // 'B' and another's elsewhere. With no host or no letter, the value 0 keeps every
        // conference from counting as the own one.
        const bool own = letter != 0 && group == static_cast<uint8_t>(letter);
        Raise(k, StatusEvent::Indication, own ? kIndicatorOwnConference : kIndicatorOtherConference, 0);
    }
    if ((packed[0] & 0x01) != 0) {
        GetChannelRxState(&card, 0);
        Raise(k, StatusEvent::Indication, kIndicatorCallLight, 1);
    }
    if (packed[1] != 0 && services != nullptr) {
        services->UpdateChannelTransmitState(k);
    }
    if (card.IsEipToneActive() != 0) {
        Raise(k, StatusEvent::Indication, kIndicatorEipTone, 1);
    }
    // Addressed by function type with the card index as a value, unlike the neighbouring events,
    // which go to the resource k.
    NotifyHandlers(kFunctionAuxOutput, 3, k & 0xFF, nullptr);
    RaiseActiveInputs(k, card.GetAuxIo().GetInputs(), k);
    for (const int event : {StatusEvent::R2Mute, StatusEvent::RepeaterDisable, StatusEvent::SelfRepeat}) {
        Raise(k, event, 0, k);
    }
    // The last byte of the packed state is the card state, here and for a TRI.
    RaiseCardState(k, packed.back());
}

void CPositionState::RefreshTriStatus(CRtTriInfo& card, uint16_t k) {
    std::array<uint8_t, CRtTriInfo::kPackedStateSize> packed{};
    if (card.SaveState(packed) != packed.size()) {
        return;
    }
    // Card index 5 and receiver 2 give 0x0205. The low byte alone is kept from k, so a receiver
    // number already in it can't mix with n.
    const auto receiverKey = [k](int n) { return static_cast<uint16_t>((k & 0xFF) | n << 8); };
    // Receivers count from 1, and bytes 1 to 3 of the packed state hold their groups, so n indexes
    // them directly. Any group but 0 is entered in the registry; there is no separate conference
    // case as for a TRC.
    for (int n = 1; n <= 3; ++n) {
        const uint16_t kn = receiverKey(n);
        Raise(kn, StatusEvent::Indication, kIndicatorClearPatch, 0);
        if (const uint8_t group = packed[static_cast<size_t>(n)]; group != 0) {
            EnterPatchGroup(group, kn);
        }
        // The packed flags carry one call-light bit for receivers 1 and 3
        // together and none for receiver 2, so each receiver's own light is
        // read from the card.
        if (card.GetCallLight(n) != 0) {
            GetChannelRxState(&card, n);
            Raise(kn, StatusEvent::Indication, kIndicatorCallLight, 1);
        }
        // The card has one state for all its receivers, so it is raised again under each
        // receiver's key.
        RaiseCardState(kn, packed.back());
    }
    // The auxiliary inputs and outputs belong to the card, not to a receiver, so they are raised
    // once, under receiver 1's key. For card index 5 that is 0x0105, and input 2 being active
    // sends 0x20105.
    const uint16_t k1 = receiverKey(1);
    Raise(k1, StatusEvent::AuxOutput, 3, k & 0xFF);
    RaiseActiveInputs(k1, card.GetAuxIo().GetInputs(), k1);
}
