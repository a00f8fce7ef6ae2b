#include "model/functions/CEFJAssignableGroup.h"

namespace {

using T = CEFJAssignableGroup;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wAssignableGroup),
    OwnField(&T::m_wGroupId),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CEFJAssignableGroup, 86, 0x10A2, kFields, UncheckedVersion(1))

void CEFJAssignableGroup::Serialize(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wAssignableGroup);
    Exchange(ar, m_wGroupId);
    SerializeBase(ar);
}
