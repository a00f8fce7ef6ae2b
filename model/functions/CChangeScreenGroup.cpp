#include "model/functions/CChangeScreenGroup.h"

namespace {

using T = CChangeScreenGroup;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_strScreenGroup),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CChangeScreenGroup, 117, 0x4000, kFields, UncheckedVersion(1))
