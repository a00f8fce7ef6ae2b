/*
 * Turns card definitions into runtime cards and telephone lines, and finds them again by index,
 * address, name, line key or ALI position. For each usable definition, BuildCardTable creates the
 * runtime card, links it to this table, enters it under its index, adds its lines and hands it to
 * the card map, which then owns it. The slots and lookup maps hold bare pointers, so ResetRuntime
 * drops them before the cards they refer to are removed. When a slot, name or key is used twice,
 * the clash is logged and the later entry wins.
 */
#include "runtime/core/cards/CCardTable.h"

#include <new>
#include <utility>

#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CardServices.h"
#include "platform/Log.h"
#include "runtime/core/cards/CCardTableLink.h"
#include "runtime/core/cards/RtCardFactory.h"
#include "runtime/core/state/CPositionStores.h"

namespace {

// Index of cage and slot, or -1 when it lies beyond the slots.
int SlotIndexOf(const CCardData& card) {
    const int index = card.CardIndex();
    // Cage 15, slot 15 gives 255, the last slot; cage 16, slot 0 gives 256 and so -1.
    return index < CCardTable::kSlotCount ? index : -1;
}

}  // namespace

CCardTable::CCardTable(CPositionStores* position) : m_pPosition(position) {
    m_cardSlots.assign(kSlotCount, nullptr);
    m_localCic.SetCardTable(this);
}

CCardTable::~CCardTable() {
    ResetRuntime();
    // Uninstalled only if it is this table, so that name lookups neither reach a destroyed table
    // nor lose another one that was installed since.
    if (TheCardNameLookup() == this) {
        InstallCardNameLookup(nullptr);
    }
}

void CCardTable::ResetRuntime() {
    // The position state must not keep an audio distribution card that this
    // table may give up.
    if (m_pAdcCard != nullptr && m_pPosition != nullptr && m_pPosition->GetAdcCard() == m_pAdcCard) {
        // Withdrawn only while the position still holds this table's card; a card set there from
        // elsewhere stays.
        m_pPosition->SetAdcCard(nullptr);
    }
    m_pAdcCard = nullptr;
    m_linesByName.clear();
    m_linesByKey.clear();
    m_qtiLinesByAliPosition.clear();
    m_lines.clear();
    m_cardsByIndex.clear();
    m_positionsByIndex.clear();
    // Refilled with nulls instead of left empty, because GetCardOfData checks an index against
    // kSlotCount only and then reads the vector directly.
    m_cardSlots.assign(kSlotCount, nullptr);
}

void CCardTable::Clear() {
    // The line objects point to their cards, so they go first and the cards after them.
    ResetRuntime();
    m_qelInfo.RemoveAllCards();
}

void CCardTable::BuildCardTable(const CQelMap* source) {
    // The test comes before ResetRuntime: a null or empty source leaves an earlier build as it
    // was.
    if (source == nullptr || source->m_qelInfo.Cards().empty()) {
        return;
    }
    ResetRuntime();
    // Taken first: entering a runtime object replaces (and so deletes) its
    // definition, which must not disturb the walk when the source is this
    // table. Each definition is read before its own entry is replaced.
    std::vector<std::pair<std::string, const CCardDef*>> definitions;
    definitions.reserve(source->m_qelInfo.Cards().size());
    for (const auto& [name, definition] : source->m_qelInfo.Cards()) {
        definitions.emplace_back(name, definition.get());
    }

    for (const auto& [name, definition] : definitions) {
        // A type without a runtime class is passed over; its definition stays in the map and gets
        // no slot.
        if (definition == nullptr || RtCardDefinitionClass(definition->GetCardType()) == nullptr) {
            continue;
        }
        const int index = SlotIndexOf(definition->m_card);
        if (index < 0) {
            LogLine("Card table: card \"" + name + "\" lies beyond the card slots (cage " +
                    std::to_string(definition->m_card.m_wCage) + ", slot " +
                    std::to_string(definition->m_card.m_wSlot) + ") and is not used");
            continue;
        }
        std::unique_ptr<CCardDef> created = CreateRtCard(*definition);
        if (created == nullptr) {
            LogLine("Card table: no runtime object could be made for card \"" + name + "\"");
            continue;
        }
        CCardDef* card = created.get();
        if (auto* link = dynamic_cast<CCardTableLink*>(card)) {
            // Linked before the card is entered anywhere, so that by the time ResetStatus runs it
            // can reach the position's stores.
            link->SetCardTable(this);
        }
        const int cardType = card->GetCardType();
        if (cardType == kCardTypeAdc) {
            if (m_pPosition != nullptr) {
                m_pPosition->SetAdcCard(card);
            }
            // Remembered so that ResetRuntime can tell whether the position still refers to this
            // card. With several such cards the last one built is kept.
            m_pAdcCard = card;
        }

        const auto wIndex = static_cast<uint16_t>(index);
        if (CCardDef* earlier = m_cardSlots[static_cast<size_t>(index)]; earlier != nullptr) {
            LogLine("Card table: card \"" + name + "\" takes slot " + std::to_string(index) +
                    " of an earlier card");
        }
        m_cardSlots[static_cast<size_t>(index)] = card;
        m_cardsByIndex[wIndex] = card;
        if (cardType == kCardTypePic) {
            m_positionsByIndex[wIndex] = card;
        } else {
            // If an earlier PIC card held this slot, its entry would otherwise stay behind and
            // PositionsByIndex would disagree with m_cardsByIndex.
            m_positionsByIndex.erase(wIndex);
        }
        AddLines(name, *card, wIndex);

        // The runtime object takes the definition's place; the definition
        // (when the source is this table) is deleted here.
        m_qelInfo.SetCard(name, std::move(created));
        // Uses the pointer taken before the move, since created is empty by now. The definition
        // may be gone as well, so nothing below SetCard may read it.
        card->ResetStatus();
    }
}

void CCardTable::AddLines(const std::string& cardName, CCardDef& card, uint16_t cardIndex) {
    if (card.GetCardType() == kCardTypeTrTel) {
        AddLine(cardName, 0, card, cardIndex, {});
    } else if (const auto* qpl = DynamicDowncast<CQplInfo>(&card)) {
        for (int line = 1; line <= CQplInfo::kLineCount; ++line) {
            AddLine(qpl->GetNameOfLine(line), line - 1, card, cardIndex, {});
        }
    } else if (const auto* qti = DynamicDowncast<CQtiInfo>(&card)) {
        for (int line = 1; line <= CQtiInfo::kLineCount; ++line) {
            AddLine(qti->GetNameOfLine(line), line - 1, card, cardIndex,
                    qti->GetLineInfo(line)->m_strAliPosId);
        }
    }
}

void CCardTable::AddLine(std::string name, int lineIndex, CCardDef& card, uint16_t cardIndex,
                         std::string_view aliPosition) {
    CPhoneLine* line = nullptr;
    try {
        auto created =
            std::make_unique<CPhoneLine>(std::move(name), lineIndex, &card, card.GetCardType(), cardIndex);
        created->SetCardTable(this);
        line = created.get();
        // The table owns the line before any map refers to it. If memory runs out up to here, this
        // one line is left out and the build goes on.
        m_lines.push_back(std::move(created));
    } catch (const std::bad_alloc&) {
        LogLine("Card table: a telephone line object could not be made");
        return;
    }

    // An unnamed line is found by its key only: an empty name names no line.
    if (!line->GetName().empty()) {
        EnterLine(m_linesByName, "name", line->GetName(), line);
    }
    const uint16_t key = MakeLineKey(lineIndex, cardIndex);
    if (m_linesByKey.count(key) != 0) {
        LogLine("Card table: line key " + std::to_string(key) + " is used again by line \"" +
                line->GetName() + "\"; the later line is found by it");
    }
    m_linesByKey[key] = line;
    if (!aliPosition.empty()) {
        EnterLine(m_qtiLinesByAliPosition, "ALI position id", std::string(aliPosition), line);
    }
}

void CCardTable::EnterLine(LineNameMap& map, std::string_view mapName, const std::string& key,
                           CPhoneLine* line) {
    // try_emplace leaves an existing entry alone, which is how a repeated key is noticed. The
    // earlier line is then displaced in this map only: it stays in m_lines and can still be found
    // through the other maps.
    auto [it, inserted] = map.try_emplace(key, line);
    if (!inserted) {
        LogLine("Card table: line " + std::string(mapName) + " \"" + key + "\" is used again by line \"" +
                line->GetName() + "\"; the later line is found by it");
        it->second = line;
    }
}

void CCardTable::SetDemoStandby() {
    // Slots are walked in ascending order, so of a redundant pair the card with the lower index is
    // met first.
    for (CCardDef* card : m_cardSlots) {
        if (card != nullptr) {
            MarkDemoStandby(*card, *this);
        }
    }
}

const CPicInfo* CCardTable::OwnPositionCard() const {
    return m_pPosition != nullptr ? DynamicDowncast<CPicInfo>(GetCard(m_pPosition->GetOwnAddress()))
                                  : nullptr;
}

CCardDef* CCardTable::GetCard(int indexOrAddress) const {
    // The mask drops the upper bits of an address: 0x3025 becomes 0x025, slot 37. An index of -1,
    // as IndexOfName gives for an unknown name, becomes 0x0FFF and so finds no card.
    const int index = indexOrAddress & 0x0FFF;
    if (index >= kSlotCount || static_cast<size_t>(index) >= m_cardSlots.size()) {
        return nullptr;
    }
    return m_cardSlots[static_cast<size_t>(index)];
}

CCardDef* CCardTable::GetCardOfData(const CCardData* card) const {
    if (card == nullptr) {
        return nullptr;
    }
    const int index = SlotIndexOf(*card);
    return index < 0 ? nullptr : m_cardSlots[static_cast<size_t>(index)];
}

int CCardTable::IndexOfName(std::string_view name) const {
    const CCardDef* card = FindCard(name);
    if (card == nullptr) {
        return -1;
    }
    // Cage 2, slot 5 gives 37. The slots are not consulted, so a definition that holds no slot
    // gets a number too.
    return static_cast<uint16_t>((card->m_card.m_wCage << 4) | (card->m_card.m_wSlot & 0x0F));
}

CPhoneLine* CCardTable::FindLineByKey(uint16_t lineKey) const {
    auto it = m_linesByKey.find(lineKey);
    return it == m_linesByKey.end() ? nullptr : it->second;
}

CPhoneLine* CCardTable::FindLineByName(std::string_view name) const {
    auto it = m_linesByName.find(name);
    return it == m_linesByName.end() ? nullptr : it->second;
}

CPhoneLine* CCardTable::FindLineByAliPosition(std::string_view aliPosition) const {
    auto it = m_qtiLinesByAliPosition.find(aliPosition);
    return it == m_qtiLinesByAliPosition.end() ? nullptr : it->second;
}

int IsValidPacketSource(uint16_t address) {
    const uint16_t low = address & 0x0FFF;
    // Both values lie beyond the 256 slots, so the card lookup below would refuse them. An address
    // of 0x1FFE passes here, as only its low 12 bits count.
    if (low == 0x0FFE || low == 0x0FFD) {
        return 1;
    }
    return TheCardTable().HasCardIndex(low) ? 1 : 0;
}

const CPicInfo* OwnPositionCard() {
    return TheCardTable().OwnPositionCard();
}
