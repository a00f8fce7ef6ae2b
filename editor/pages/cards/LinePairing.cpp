/*
 * Gives one way to reach the pairing fields of two unrelated card classes. The pointers lead into
 * the card itself, so writes through them change it, and they must not outlive it.
 */
#include "editor/pages/cards/LinePairing.h"

#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/sysmap/CQelMap.h"

CLinePairing LinePairingOf(CCardDef* card) {
    if (auto* qpl = dynamic_cast<CQplInfo*>(card)) {
        return {&qpl->m_nRedundant, &qpl->m_strBackupName};
    }
    if (auto* qti = dynamic_cast<CQtiInfo*>(card)) {
        return {&qti->m_nRedundant, &qti->m_strBackupName};
    }
    return {};
}

CCardDef* PairedLineCard(const CQelMap& map, CCardDef* card) {
    const CLinePairing pairing = LinePairingOf(card);
    if (!pairing || *pairing.flag != 1 || pairing.partner->empty()) {
        return nullptr;
    }
    CCardDef* partner = map.FindCard(*pairing.partner);
    if (partner == nullptr || partner == card || partner->GetCardType() != card->GetCardType()) {
        return nullptr;
    }
    return partner;
}

void UnpairLineCard(CCardDef* card) {
    // Only this card is changed; a partner that names it keeps its own flag and name.
    if (const CLinePairing pairing = LinePairingOf(card)) {
        *pairing.flag = 0;
        pairing.partner->clear();
    }
}
