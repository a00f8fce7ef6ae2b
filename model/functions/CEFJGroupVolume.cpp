#include "model/functions/CEFJGroupVolume.h"

namespace {

using T = CEFJGroupVolume;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnByteField(&T::m_bAssignable),
    OwnField(&T::m_wAssignableGroup),
    OwnField(&T::m_wGroupId),
    OwnField(&T::m_wDefaultVolume),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CEFJGroupVolume, 95, 0x0001, kFields, UncheckedVersion(1))

void CEFJGroupVolume::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    ExchangeAsByte(ar, m_bAssignable);
    Exchange(ar, m_wAssignableGroup);
    Exchange(ar, m_wGroupId);
    Exchange(ar, m_wDefaultVolume);
    SerializeBase(ar);
}
