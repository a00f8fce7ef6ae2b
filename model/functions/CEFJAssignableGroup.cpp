#include "model/functions/CEFJAssignableGroup.h"

namespace {

using T = CEFJAssignableGroup;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wAssignableGroup),
    OwnField(&T::m_wGroupId),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJAssignableGroup, 86, 0x10A2, kFields, UncheckedVersion(1))
