#include "model/cards/CSpkrOptionData.h"

IMPLEMENT_SERIAL_CLASS(CSpkrOptionData, CObject, 0)

namespace {
using T = CSpkrOptionData;
const CCardField<T> kFields[] = {
    CardWord(&T::m_nMinVolume, 0), CardWord(&T::m_nMaxVolume, 100), CardWord(&T::m_nDefaultVolume, 40),
    CardWord(&T::m_nControl, 0),   CardByte(&T::m_nXmitMute, 0),    CardText(&T::m_strComment),
};
}  // namespace

CSpkrOptionData::CSpkrOptionData() {
    SetDefaults();
}

std::span<const CCardField<CSpkrOptionData>> CSpkrOptionData::Fields() {
    return kFields;
}
