/*
 * Finds the external input and relay record inside a card. The card type picks the one runtime
 * class to try, and the downcast has to confirm it before the address is returned. The record is
 * part of the card, so the pointer lasts no longer than the card.
 */
#include "runtime/core/cards/CAuxIoState.h"

#include "model/cards/CCardDef.h"
#include "runtime/core/cards/CRtQplInfo.h"
#include "runtime/core/cards/CRtQtiInfo.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"

CAuxIoState* CardAuxIo(CCardDef* card) {
    if (card == nullptr) {
        return nullptr;
    }
    switch (card->GetCardType()) {
        case kCardTypeTrc:
            // A plain definition can carry the same type code without being the runtime class; the
            // answer is then null.
            if (auto* trc = DynamicDowncast<CRtTrcInfo>(card)) {
                return &trc->GetAuxIo();
            }
            break;
        case kCardTypeTri:
            if (auto* tri = DynamicDowncast<CRtTriInfo>(card)) {
                return &tri->GetAuxIo();
            }
            break;
        case kCardTypeQpl:
            if (auto* qpl = DynamicDowncast<CRtQplInfo>(card)) {
                return &qpl->GetAuxIo();
            }
            break;
        case kCardTypeQti:
            if (auto* qti = DynamicDowncast<CRtQtiInfo>(card)) {
                return &qti->GetAuxIo();
            }
            break;
        default:
            break;
    }
    return nullptr;
}
