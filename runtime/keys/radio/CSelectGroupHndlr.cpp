/*
 * Stores the current channel selection under the key's caption and brings it back later. A long
 * press walks the selection list, writes one entry per channel with its address and, for TRC
 * cards, frequency and burst tone, then saves the map to file. A short press looks the caption up
 * and hands the result to the Recall overload for its stored form. Both overloads check for an
 * empty group, clear the old selection and set the mode through BeginRecall, then select channel
 * by channel, passing over cards that cannot be used.
 */
#include "runtime/keys/radio/CSelectGroupHndlr.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "model/MacroMaps.h"
#include "model/cards/CCardDef.h"
#include "model/macros/CSelObArray.h"
#include "model/macros/CSelectGroupInfo.h"
#include "model/macros/CSelectGroupItem.h"
#include "model/macros/MacroFiles.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CMainFrameHost.h"
#include "runtime/keys/core/ChannelState.h"
#include "runtime/keys/core/HandlerRegistries.h"
#include "runtime/keys/radio/CChannelFrequencyHndlr.h"
#include "runtime/keys/radio/CSelectHndlr.h"
#include "runtime/keys/radio/CSimulSelectHndlr.h"
#include "runtime/keys/radio/ChannelSelection.h"

IMPLEMENT_SERIAL_CLASS(CSelectGroupHndlr, CSustainKeyPressHndlr, 0)

namespace {

// The usable card at the address's card index (the address follows a switch
// to the backup card); null when none.
CCardDef* UsableCardAt(uint16_t& address) {
    CCardDef* card = TheCardTable().GetCard(address & 0xFF);
    // The pointer is tested again after SelectUsableCard, since that call may exchange the card
    // for its backup.
    if (card == nullptr || SelectUsableCard(card) == 0 || card == nullptr) {
        return nullptr;
    }
    // The high byte with the sub-index stays and the low byte follows the card: 0x0203 becomes
    // 0x0207 when the backup sits at index 7.
    address = static_cast<uint16_t>((address & 0xFF00) | (CardDataAddress(card->m_card) & 0xFF));
    return card;
}

// Selects the channel at the address through its first selectable key.
void SelectAddress(CCardDef& card, uint16_t address) {
    // A channel with no selectable key on this position is skipped without a message.
    if (CKeyPressHndlr* handler = FindSelectableHandler(address)) {
        SelectChannelFor(handler, &card, (address >> 8) & 0x0F, 1);
    }
}

// The recalled group's selection mode: simultaneous for two or more channels.
void BeginRecall(CKeyPressHndlr* source, bool several) {
    // The last entry must be read before DeselectAll clears the selection. It is kept as the last
    // single selection just when single select was active, so a simultaneous selection does not
    // overwrite it.
    if (SimulSelectMode() == 0 && SelectionCount() > 0) {
        SetLastSingleSelection(SelectionEntry(SelectionCount() - 1));
    }
    DeselectAll();
    SetSimulSelectMode(several);
    NotifyHandlers(FunctionTypeId::SimulSelect, kSimulSelectEvent, several ? 1 : 0, source);
}

// A stored frequency the channel does not have (a damaged file, a channel
// reconfigured since the group was stored) is left alone.
void RestoreFrequency(CRtTrcInfo& trc, uint16_t address, int stored) {
    // The stored value counts from 0, so a channel with four frequencies accepts 0 to 3. A channel
    // with one frequency has nothing to restore.
    if (trc.m_nMaxFrequencies <= 1 || stored >= trc.m_nMaxFrequencies) {
        return;
    }
    // From here the number counts from 1: a stored 2 is requested as frequency 3.
    const int frequency = stored + 1;
    if (trc.m_nLocalFreqChange == 0) {
        if (trc.GetFrequency() == stored) {
            return;
        }
        CChannelFrequencyHndlr::ChangeFrequency(&trc, frequency, 1);
        return;
    }
    // Channels with the local change setting get two status events in this order instead of a
    // command. For frequency 3 the values are 0x03030001 and then 0x00030000.
    NotifyByResource(address, StatusEvent::Frequency, 2, (frequency << 16) | (frequency << 24) | 1, &trc);
    NotifyByResource(address, StatusEvent::Frequency, 2, frequency << 16, &trc);
}

}  // namespace

CSerMapStringToOb& SelectGroupMap() {
    return theSelectGroupMap;
}

CSelectGroupHndlr::CSelectGroupHndlr() = default;

void CSelectGroupHndlr::RegisterHandler() {
    // The caption comes from the key's view, so a handler without one skips the named list but is
    // still registered by the base class.
    if (GetKeyView() != nullptr) {
        const std::string caption = GetKeyCaptionText();
        if (!caption.empty()) {
            NamedMacroRegistry().Set(caption, this);
        }
    }
    CSustainKeyPressHndlr::RegisterHandler();
}

int CSelectGroupHndlr::CanPress(int& /*event*/) {
    return 1;
}

void CSelectGroupHndlr::OnLongPress() {
    const std::string name = GetCaptionCopy();
    if (name.empty()) {
        return;
    }
    if (SelectionCount() == 0) {
        // Forgotten until the next start: the file still holds the group.
        SelectGroupMap().RemoveKey(name);
        return;
    }
    auto group = std::make_unique<CSelObArray>();
    for (int i = 0; i < SelectionCount(); ++i) {
        CKeyPressHndlr* entry = SelectionEntry(i);
        // Empty entries and channels without a card are left out, so the stored group can be
        // shorter than the selection, or even empty; Recall returns early on an empty one.
        if (entry == nullptr) {
            continue;
        }
        const uint16_t address = entry->GetCircuitAddress();
        CCardDef* card = TheCardTable().GetCard(address & 0xFF);
        if (card == nullptr) {
            continue;
        }
        auto info = std::make_unique<CSelectGroupInfo>();
        info->m_wChannelAddress = address;
        info->m_nCardType = card->GetCardType();
        if (auto* trc = dynamic_cast<CRtTrcInfo*>(card)) {
            // Zeroed and one byte longer than the name limit, which leaves room for the terminator
            // that assign looks for.
            std::array<char, CSelectGroupInfo::kNameBytes + 1> burstName{};
            trc->GetBurstToneName(burstName);
            info->m_strBurstToneName.assign(burstName.data());
            trc->GetBurstToneCode(info->m_burstToneCode);
            info->m_byFrequency = trc->GetFrequency();
        }
        group->m_entries.push_back(std::move(info));
    }
    // The map takes ownership here, so the group can be recalled even when there is no file path
    // to save to.
    SelectGroupMap().SetAt(name, std::move(group));
    const std::filesystem::path file = CurrentGroupFilePath(kSelectGroupFile);
    if (!file.empty()) {
        // A failed save keeps the group in memory; the old file stays whole.
        SelectGroupMap().SaveFile(file.string());
    }
}

int CSelectGroupHndlr::OnShortPress(CKeyView* /*view*/, int /*event*/, CCanvas* /*dc*/, int /*viewResult*/) {
    const std::string name = GetCaptionCopy();
    if (name.empty()) {
        return 1;
    }
    // An unknown caption fails both casts, and the press leaves the current selection as it was.
    CObject* stored = SelectGroupMap().Lookup(name);
    if (const auto* group = dynamic_cast<const CSelObArray*>(stored)) {
        Recall(*group);
    } else if (const auto* old = dynamic_cast<const CSelectGroupItem*>(stored)) {
        Recall(*old);
    }
    return 1;
}

void CSelectGroupHndlr::Recall(const CSelObArray& group) {
    if (group.m_entries.empty() || group.m_entries.front() == nullptr ||
        group.m_entries.front()->m_wChannelAddress == CSelectGroupItem::kEmpty) {
        return;
    }
    // The mode follows the number of stored entries, not of usable cards: a group of two with one
    // card missing is still recalled in simultaneous select. It must be set before the first
    // SelectAddress, since single select would be announced otherwise.
    BeginRecall(this, group.m_entries.size() > 1);
    for (const auto& info : group.m_entries) {
        if (info == nullptr) {
            continue;
        }
        // A copy, because UsableCardAt may rewrite the address and the stored group must keep the
        // original.
        uint16_t address = info->m_wChannelAddress;
        CCardDef* card = UsableCardAt(address);
        if (card == nullptr) {
            continue;
        }
        SelectAddress(*card, address);
        auto* trc = dynamic_cast<CRtTrcInfo*>(card);
        // The channel is already selected at this point. Frequency and burst tone are restored
        // just for a TRC at sub-index 0 whose entry was also stored from a TRC; other entries hold
        // no such values.
        if (trc == nullptr || (address & 0x0F00) != 0 || info->m_nCardType != kCardTypeTrc) {
            continue;
        }
        RestoreFrequency(*trc, address, info->m_byFrequency);
        trc->SetBurstToneCode(info->m_burstToneCode);
        trc->SetBurstToneName(info->m_strBurstToneName);
        // Sent after both burst tone setters, so that keys reading the card on these events find
        // the new code and name.
        NotifyByResource(address, StatusEvent::BurstKeys, address, 10, nullptr);
        NotifyByResource(address, StatusEvent::BurstDisplay, address, 0, nullptr);
    }
}

void CSelectGroupHndlr::Recall(const CSelectGroupItem& group) {
    if (group.m_addresses.empty() || group.m_addresses.front() == CSelectGroupItem::kEmpty) {
        return;
    }
    // The second slot decides the mode: one address followed by the empty mark is recalled in
    // single select.
    const bool several = group.m_addresses.size() > 1 && group.m_addresses[1] != CSelectGroupItem::kEmpty;
    BeginRecall(this, several);
    for (uint16_t stored : group.m_addresses) {
        if (stored == CSelectGroupItem::kEmpty) {
            continue;
        }
        uint16_t address = stored;
        CCardDef* card = UsableCardAt(address);
        if (card == nullptr) {
            continue;
        }
        // For example, 0x0003 is selected when card 3 is a TRC but skipped when it is a TRI, and
        // 0x0103 the other way round.
        const int subIndex = (address >> 8) & 0x0F;
        const int type = card->GetCardType();
        // The old form names TRCs by their own address and TRIs by a receiver.
        if ((type == kCardTypeTrc && subIndex == 0) || (type == kCardTypeTri && subIndex != 0)) {
            SelectAddress(*card, address);
        }
    }
}
