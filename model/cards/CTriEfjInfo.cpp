/*
 * Describes the card as a table of three names and three levels, which the CTableCardDef base
 * walks. The names go through the archive and a full copy, but a settings copy leaves the target's
 * own names in place.
 */
#include "model/cards/CTriEfjInfo.h"

IMPLEMENT_SERIAL_CLASS(CTriEfjInfo, CCardDef, 1)

namespace {
// The three card names are not settings.
const CCardField<CTriEfjInfo> kTriEfjInfoFields[] = {
    CardText(&CTriEfjInfo::m_strOperatorPosition, "", 1, false),
    CardText(&CTriEfjInfo::m_strPatchCard1, "", 1, false),
    CardText(&CTriEfjInfo::m_strPatchCard2, "", 1, false),
    CardReal(&CTriEfjInfo::m_fSelectReceiveLevel, -10.0),
    CardReal(&CTriEfjInfo::m_fUnselectReceiveLevel, -10.0),
    CardReal(&CTriEfjInfo::m_fTransmitLevel, 0.0),
};
}  // namespace

CTriEfjInfo::CTriEfjInfo() : CTableCardDef(kCardTypeTriEfj) {
    SetDefaults();
}

std::span<const CCardField<CTriEfjInfo>> CTriEfjInfo::Fields() {
    return kTriEfjInfoFields;
}
