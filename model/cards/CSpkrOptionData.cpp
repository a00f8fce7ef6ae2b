/*
 * Describes the speaker record as one static field table, which the CTableRecord base walks to
 * load, store, copy and reset it. The order of the entries is therefore the archive order.
 */
#include "model/cards/CSpkrOptionData.h"

IMPLEMENT_SERIAL_CLASS(CSpkrOptionData, CObject, 0)

namespace {
const CCardField<CSpkrOptionData> kSpkrOptionDataFields[] = {
    CardWord(&CSpkrOptionData::m_nMinVolume, 0),      CardWord(&CSpkrOptionData::m_nMaxVolume, 100),
    CardWord(&CSpkrOptionData::m_nDefaultVolume, 40), CardWord(&CSpkrOptionData::m_nControl, 0),
    CardByte(&CSpkrOptionData::m_nXmitMute, 0),       CardText(&CSpkrOptionData::m_strComment),
};
}  // namespace

CSpkrOptionData::CSpkrOptionData() {
    SetDefaults();
}

std::span<const CCardField<CSpkrOptionData>> CSpkrOptionData::Fields() {
    return kSpkrOptionDataFields;
}
