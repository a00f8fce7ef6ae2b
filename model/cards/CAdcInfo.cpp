/*
 * Lists the card's own three fields in one table, in block order, and hands that table out through
 * Fields.
 */
#include "model/cards/CAdcInfo.h"

IMPLEMENT_SERIAL_CLASS(CAdcInfo, CCardDef, 0)

namespace {
const CCardField<CAdcInfo> kAdcInfoFields[] = {
    CardText(&CAdcInfo::m_strSelectLoggingOutput),
    CardText(&CAdcInfo::m_strUnselectLoggingOutput),
    CardDWord(&CAdcInfo::m_nSnapshot, 1, 2),
};
}  // namespace

CAdcInfo::CAdcInfo() : CTableCardDef(kCardTypeAdc) {
    SetDefaults();
}

std::span<const CCardField<CAdcInfo>> CAdcInfo::Fields() {
    return kAdcInfoFields;
}
