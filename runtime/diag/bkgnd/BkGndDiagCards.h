#pragma once

#include <cstdint>

#include "runtime/core/cards/CCardTable.h"

// The card index of a card definition: cage << 4 | slot.
inline uint16_t CardIndexOf(const CCardDef& card) {
    return static_cast<uint16_t>((card.m_card.m_wCage << 4) | (card.m_card.m_wSlot & 0x0F));
}

// The redundant partner of a TRC or TRI: the card its definition names, of
// the same class, with its own redundancy flag set and naming this card
// back; null when there is none.
template <class R>
R* RadioPartnerOf(const CCardTable& cards, const R& card) {
    if (card.HasBackup() == 0) {
        return nullptr;
    }
    auto* partner = dynamic_cast<R*>(cards.FindCard(card.GetBackupName()));
    if (partner == nullptr || partner == &card || partner->HasBackup() == 0 ||
        cards.FindCard(partner->GetBackupName()) != &card) {
        return nullptr;
    }
    return partner;
}
