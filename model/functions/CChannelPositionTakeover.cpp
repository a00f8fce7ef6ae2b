#include "model/functions/CChannelPositionTakeover.h"

namespace {

using T = CChannelPositionTakeover;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_positionCard),
    OwnField(&T::m_wPositionBindingKind),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CChannelPositionTakeover, 20, 0x1242, kFields, ExactVersions(2, 2))

void CChannelPositionTakeover::Serialize(CArchive& ar) {
    if (ExchangeVersion(ar, 2) == 2) {
        m_positionCard.Serialize(ar);
        Exchange(ar, m_wPositionBindingKind);
    }
    SerializeBase(ar);
}
