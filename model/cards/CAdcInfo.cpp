#include "model/cards/CAdcInfo.h"

IMPLEMENT_SERIAL_CLASS(CAdcInfo, CCardDef, 0)

namespace {
using T = CAdcInfo;
const CCardField<T> kFields[] = {
    CardText(&T::m_strSelectLoggingOutput),
    CardText(&T::m_strUnselectLoggingOutput),
    CardDWord(&T::m_nSnapshot, 1, 2),
};
}  // namespace

CAdcInfo::CAdcInfo() : CTableCardDef(kCardTypeAdc) {
    SetDefaults();
}

std::span<const CCardField<CAdcInfo>> CAdcInfo::Fields() {
    return kFields;
}
