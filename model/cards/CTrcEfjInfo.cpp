/*
 * Gives the card its type and a table of two float fields, from which the CTableCardDef base
 * loads, stores, copies and defaults them.
 */
#include "model/cards/CTrcEfjInfo.h"

IMPLEMENT_SERIAL_CLASS(CTrcEfjInfo, CCardDef, 1)

namespace {
const CCardField<CTrcEfjInfo> kTrcEfjInfoFields[] = {
    CardReal(&CTrcEfjInfo::m_fRxAudioLevel, -10.0),
    CardReal(&CTrcEfjInfo::m_fTxAudioLevel, 0.0),
};
}  // namespace

CTrcEfjInfo::CTrcEfjInfo() : CTableCardDef(kCardTypeTrcEfj) {
    SetDefaults();
}

std::span<const CCardField<CTrcEfjInfo>> CTrcEfjInfo::Fields() {
    return kTrcEfjInfoFields;
}
