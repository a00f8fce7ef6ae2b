#include "model/cards/CTrcEfjInfo.h"

IMPLEMENT_SERIAL_CLASS(CTrcEfjInfo, CCardDef, 1)

namespace {
using T = CTrcEfjInfo;
const CCardField<T> kFields[] = {
    CardReal(&T::m_fRxAudioLevel, -10.0),
    CardReal(&T::m_fTxAudioLevel, 0.0),
};
}  // namespace

CTrcEfjInfo::CTrcEfjInfo() : CTableCardDef(kCardTypeTrcEfj) {
    SetDefaults();
}

std::span<const CCardField<CTrcEfjInfo>> CTrcEfjInfo::Fields() {
    return kFields;
}
