#include "model/functions/CChannelPositionTakeover.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_KEY_FUNCTION_CLASS(CChannelPositionTakeover, 20, 0x1242)

void CChannelPositionTakeover::CopyOwnFields(const CChannelPositionTakeover& other) {
    m_positionCard.CopyFrom(other.m_positionCard);
    m_wPositionBindingKind = other.m_wPositionBindingKind;
}

void CChannelPositionTakeover::Serialize(CArchive& ar) {
    if (ExchangeVersion(ar, 2) == 2) {
        m_positionCard.Serialize(ar);
        Exchange(ar, m_wPositionBindingKind);
    }
    SerializeBase(ar);
}
