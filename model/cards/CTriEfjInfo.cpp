#include "model/cards/CTriEfjInfo.h"

IMPLEMENT_SERIAL_CLASS(CTriEfjInfo, CCardDef, 1)

namespace {
using T = CTriEfjInfo;
// The three card names are not settings.
const CCardField<T> kFields[] = {
    CardText(&T::m_strOperatorPosition, "", 1, false), CardText(&T::m_strPatchCard1, "", 1, false),
    CardText(&T::m_strPatchCard2, "", 1, false),       CardReal(&T::m_fSelectReceiveLevel, -10.0),
    CardReal(&T::m_fUnselectReceiveLevel, -10.0),      CardReal(&T::m_fTransmitLevel, 0.0),
};
}  // namespace

CTriEfjInfo::CTriEfjInfo() : CTableCardDef(kCardTypeTriEfj) {
    SetDefaults();
}

std::span<const CCardField<CTriEfjInfo>> CTriEfjInfo::Fields() {
    return kFields;
}
