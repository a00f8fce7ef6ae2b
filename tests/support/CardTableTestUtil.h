#pragma once

#include <memory>
#include <string>

#include "runtime/core/cards/CCardTable.h"

// Adds a card definition of class D at cage/slot to a system map (the
// program's card table when none is given), to be built by the test;
// returns the definition.
template <class D>
D* AddCardDefinition(const std::string& name, uint16_t cage, uint16_t slot, CQelMap& map = TheCardTable()) {
    auto card = std::make_unique<D>();
    card->m_card.m_wCage = cage;
    card->m_card.m_wSlot = slot;
    D* raw = card.get();
    map.m_qelInfo.SetCard(name, std::move(card));
    return raw;
}
