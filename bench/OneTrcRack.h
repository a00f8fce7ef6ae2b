#pragma once

#include <memory>

#include "model/cards/CTrcInfo.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"

// The card table of the road benchmarks: a rack of one TRC ("Fire") at
// cage 1 slot 2, card index 0x12; this position is 0x34.
inline void BuildOneTrcRack() {
    TheCardTable().Clear();
    auto definition = std::make_unique<CTrcInfo>();
    definition->m_card.m_wCage = 1;
    definition->m_card.m_wSlot = 2;
    TheCardTable().m_qelInfo.SetCard("Fire", std::move(definition));
    TheCardTable().BuildCardTable(&TheCardTable());
    ThePositionState().SetOwnAddress(0x34);
}
