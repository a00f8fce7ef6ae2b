#include "model/functions/CRecorderInternal.h"

namespace {

using T = CRecorderInternal;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wRecorderType),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CRecorderInternal, 80, 0x4000, kFields, UncheckedVersion(1))
