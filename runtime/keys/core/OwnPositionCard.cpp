/*
 * Looks up the position's PIC card; the lookup can also write, because the Demo Mode fallback
 * changes the own address that later calls start from.
 */
#include "runtime/keys/core/OwnPositionCard.h"

#include "model/cards/CCardDef.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"

CRtCardDef* GetOwnPositionCard() {
    CPositionState& position = ThePositionState();
    const CCardTable& table = TheCardTable();
    CCardDef* card = table.GetCard(position.GetOwnAddress());
    if (card != nullptr && card->GetCardType() == kCardTypePic) {
        return card;
    }
    // An empty map stops here, since begin() is dereferenced below.
    if (position.GetState() == PS_DEMO_MODE && !table.PositionsByIndex().empty()) {
        const auto& [index, first] = *table.PositionsByIndex().begin();
        position.SetOwnAddress(index);
        return first;
    }
    return nullptr;
}
