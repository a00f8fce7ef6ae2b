#include "model/functions/CChangeScreenGroup.h"

namespace {

using T = CChangeScreenGroup;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_strScreenGroup),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CChangeScreenGroup, 117, 0x4000, kFields, UncheckedVersion(1))

void CChangeScreenGroup::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_strScreenGroup);
    SerializeBase(ar);
}
