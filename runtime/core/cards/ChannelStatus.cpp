/*
 * Answers questions about a channel's card by casting the general CCardDef to the runtime class
 * behind it. GetChannelRxState reads a call light and uses GetLinkedCard to keep the redundant
 * partner showing the same state. Nothing is kept here between calls; the state lives in the
 * cards.
 */
#include "runtime/core/cards/ChannelStatus.h"

#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "runtime/core/cards/CRtQtiInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"

CCardDef* GetLinkedCard(const CCardDef* card) {
    if (card == nullptr || (card->GetCardType() != kCardTypeTrc && card->GetCardType() != kCardTypeTri)) {
        return nullptr;
    }
    const std::string name = card->GetBackupName();
    if (name.empty()) {
        return nullptr;
    }
    CCardDef* linked = TheCardTable().FindCard(name);
    // Without the identity test, a card that names itself as backup would become its own partner.
    if (linked == nullptr || linked == card || linked->GetCardType() != card->GetCardType()) {
        return nullptr;
    }
    return linked;
}

int IsCardFailed(const CCardDef* card) {
    // dynamic_cast turns null into null, so a null card falls through every test to the final 0.
    if (const auto* trc = dynamic_cast<const CRtTrcInfo*>(card)) {
        return trc->IsStandby() != 0 ? 1 : 0;
    }
    if (const auto* tri = dynamic_cast<const CRtTriInfo*>(card)) {
        return tri->IsStandby() != 0 ? 1 : 0;
    }
    if (const auto* qpl = dynamic_cast<const CRtQplInfo*>(card)) {
        return qpl->IsStandby() != 0 ? 1 : 0;
    }
    if (const auto* qti = dynamic_cast<const CRtQtiInfo*>(card)) {
        return qti->IsStandby() != 0 ? 1 : 0;
    }
    return 0;
}

int32_t GetChannelRxState(CCardDef* card, int index) {
    if (auto* trc = dynamic_cast<CRtTrcInfo*>(card)) {
        const int32_t state = trc->GetCallLight();
        // The cast gives null when there is no partner or when the partner is a plain definition
        // copy, and the store is then skipped.
        if (auto* linked = dynamic_cast<CRtTrcInfo*>(GetLinkedCard(trc))) {
            linked->SetCallLight(state);
        }
        return state;
    }
    if (auto* tri = dynamic_cast<CRtTriInfo*>(card)) {
        const int32_t state = tri->GetCallLight(index);
        if (auto* linked = dynamic_cast<CRtTriInfo*>(GetLinkedCard(tri))) {
            linked->SetCallLight(state, index);
        }
        return state;
    }
    return 0;
}
