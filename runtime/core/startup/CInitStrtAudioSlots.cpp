#include "runtime/core/startup/CInitStrtProcessHndlr.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "model/CardOpcodes.h"
#include "model/CardSlots.h"
#include "model/cards/CCardDef.h"
#include "platform/CMessageBox.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/cards/RtCardFactory.h"
#include "runtime/core/startup/InitPacketHelpers.h"
#include "runtime/core/state/CReservedAudioSlots.h"

namespace {

using init_helpers::IsFourLineCard;
using init_helpers::IsPositionCard;
using init_helpers::IsStandbyCard;

constexpr const char* kInsufficientSlots = "System Programming Error: Insufficient audio slots";
constexpr const char* kRedundancyError = "System Programming Error: Channel redundancy error.\n";
constexpr const char* kRedundancyNames = "Redundant channel names not equal for cards:\n";

// The audio bus carries slots 1 to 255; each cage has 16 card slots
// (kSlotsPerCage) and the bus has room for 15 cages.
constexpr int kCageMax = 15;
constexpr int kLastAudioSlot = 255;

// The three kinds of audio slot numbers: those whose low five bits are 30
// (list A) serve the positions' second slot; those whose low five bits are
// 31 are kept for the background diagnostics; all others (list B) go to the
// cards, one per card slot first.
struct CAudioSlotLists {
    std::deque<uint8_t> a;
    std::deque<uint8_t> b;
    std::vector<uint8_t> reserved;

    CAudioSlotLists() {
        for (int n = 1; n <= kLastAudioSlot; ++n) {
            const auto slot = static_cast<uint8_t>(n);
            switch (n & 0x1F) {
                case 30:
                    a.push_back(slot);
                    break;
                case 31:
                    reserved.push_back(slot);
                    break;
                default:
                    b.push_back(slot);
                    break;
            }
        }
    }

    static uint8_t Take(std::deque<uint8_t>& list) {
        const uint8_t slot = list.front();
        list.pop_front();
        return slot;
    }
};

void ShowInsufficientSlots() {
    CMessageBox::Show(kInsufficientSlots, "");
}

// The 16-bit codes of a card's audio slot entries, one per audio slot it
// uses, in slot order.
std::vector<uint16_t> AudioSlotEntryCodes(int cardType, uint16_t index) {
    switch (cardType) {
        case kCardTypePic:
            return {static_cast<uint16_t>(0x4000 | index), static_cast<uint16_t>(0x5000 | index)};
        case kCardTypeTri:
            return {static_cast<uint16_t>(0x1000 | index), static_cast<uint16_t>(0x2000 | index),
                    static_cast<uint16_t>(0x3000 | index)};
        case kCardTypeQpl:
        case kCardTypeQti:
            return {index, static_cast<uint16_t>(0x1000 | index), static_cast<uint16_t>(0x2000 | index),
                    static_cast<uint16_t>(0x3000 | index)};
        default:
            return {index};
    }
}

void SetRadioStandby(CCardDef& card) {
    if (auto* trc = dynamic_cast<CRtTrcInfo*>(&card)) {
        trc->SetStandby(1);
    } else if (auto* tri = dynamic_cast<CRtTriInfo*>(&card)) {
        tri->SetStandby(1);
    }
}

}  // namespace

void CInitStrtProcessHndlr::AllocateAudioSlots() {
    CAudioSlotLists lists;
    // The reserved numbers are the same at every allocation: the list is
    // rebuilt, not grown.
    Position().ReservedAudioSlots().Replace(lists.reserved);

    CCardTable& table = Cards();
    const int cages = std::min<int>(table.m_qelInfo.m_wCageCount, kCageMax);
    // First pass: one number of list B for every card slot of the cages,
    // whether a card is there or not.
    std::array<uint8_t, CCardTable::kSlotCount> first{};
    for (int cage = 0; cage < cages; ++cage) {
        bool shortage = false;
        for (int slot = 0; slot < kSlotsPerCage; ++slot) {
            if (lists.b.empty()) {
                shortage = true;
                break;
            }
            const int key = cage * kSlotsPerCage + slot;
            first[key] = CAudioSlotLists::Take(lists.b);
            if (CCardDef* card = table.GetCard(key)) {
                if (IsPositionCard(card->GetCardType())) {
                    card->SetAudioSlots(0, first[key], 0, 0);
                } else {
                    card->SetAudioSlots(first[key], 0, 0, 0);
                }
            }
        }
        if (shortage) {
            ShowInsufficientSlots();
            return;
        }
    }
    // Second pass: the cards that carry more than one audio path get more.
    for (int key = 0; key < cages * kSlotsPerCage; ++key) {
        CCardDef* card = table.GetCard(key);
        if (card == nullptr) {
            continue;
        }
        const int type = card->GetCardType();
        if (IsPositionCard(type)) {
            std::deque<uint8_t>& from = lists.a.empty() ? lists.b : lists.a;
            if (from.empty()) {
                ShowInsufficientSlots();
                return;
            }
            card->SetAudioSlots(CAudioSlotLists::Take(from), first[key], 0, 0);
        } else if (type == kCardTypeTri) {
            if (lists.b.size() < 2) {
                ShowInsufficientSlots();
                return;
            }
            const uint8_t y1 = CAudioSlotLists::Take(lists.b);
            const uint8_t y2 = CAudioSlotLists::Take(lists.b);
            card->SetAudioSlots(first[key], y1, y2, 0);
        } else if (IsFourLineCard(type) && lists.b.size() >= 4) {
            const uint8_t y1 = CAudioSlotLists::Take(lists.b);
            const uint8_t y2 = CAudioSlotLists::Take(lists.b);
            const uint8_t y3 = CAudioSlotLists::Take(lists.b);
            card->SetAudioSlots(first[key], y1, y2, y3);
        }
    }
}

void CInitStrtProcessHndlr::BuildAudioSlotPackets() {
    // Every entry: the 16-bit code (high byte first), the audio slot, 0.
    struct CEntry {
        uint16_t code;
        uint8_t slot;
    };
    // The cards in the order of their card index, so that a table does not
    // change with the names the cards are given.
    std::vector<CEntry> entries;
    for (const auto& [index, card] : Cards().CardsByIndex()) {
        const std::vector<uint16_t> codes = AudioSlotEntryCodes(card->GetCardType(), index);
        for (size_t n = 0; n < codes.size(); ++n) {
            entries.push_back({codes[n], card->GetAudioSlot(static_cast<int>(n))});
        }
    }
    if (entries.size() > static_cast<size_t>(kAudioSlotEntryMax)) {
        entries.resize(kAudioSlotEntryMax);
    }

    // Each packet: bytes 7-8 the total, 9-10 the index of its first entry,
    // 11-12 that of its last, the entries from byte 13. The header's
    // addresses are written when the table is sent to a card.
    const auto total = static_cast<uint16_t>(entries.size());
    m_nAudioSlotPackets = 0;
    for (size_t start = 0; start < entries.size(); start += kAudioSlotEntriesPerPacket) {
        const size_t count = std::min<size_t>(kAudioSlotEntriesPerPacket, entries.size() - start);
        const auto last = static_cast<uint16_t>(start + count - 1);
        CCardPacket table(0, 0, CardOp::AudioSlots, 2, static_cast<uint16_t>(4 * count + 6));
        table.PutWord(0, total).PutWord(2, static_cast<uint16_t>(start)).PutWord(4, last);
        for (size_t i = 0; i < count; ++i) {
            const CEntry& entry = entries[start + i];
            table.PutWord(6 + 4 * i, entry.code).PutByte(8 + 4 * i, entry.slot).PutByte(9 + 4 * i, 0);
        }
        CardPacket::Buffer& packet = m_audioSlotPackets[m_nAudioSlotPackets++];
        std::copy_n(table.Data(), packet.size(), packet.begin());
    }
}

void CInitStrtProcessHndlr::PairRedundantCards() {
    CCardTable& table = Cards();
    for (const auto& [name, card] : table.m_qelInfo.Cards()) {
        if (card == nullptr) {
            continue;
        }
        const int type = card->GetCardType();
        if (IsFourLineCard(type)) {
            // A line card not in standby puts the partner that names it back
            // in standby, as the demo mode's marking does.
            MarkDemoStandby(*card, table);
            continue;
        }
        if (type != kCardTypeTrc && type != kCardTypeTri) {
            continue;
        }
        const std::string backupName = card->GetBackupName();
        if (card->HasBackup() == 0 || backupName.empty()) {
            continue;
        }
        CCardDef* backup = table.FindCard(backupName);
        if (backup == nullptr) {
            continue;
        }
        // A card that names itself is no pair: it is reported, not put in
        // standby, so the channel stays on the air.
        if (backup != card.get() && backup->GetCardType() == type && backup->HasBackup() != 0 &&
            backup->GetBackupName() == name) {
            if (!IsStandbyCard(*card)) {
                SetRadioStandby(*backup);
            }
        } else {
            CMessageBox::Show(std::string(kRedundancyError) + kRedundancyNames + name + " and " + backupName,
                              "");
        }
    }
}
