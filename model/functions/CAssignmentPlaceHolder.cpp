#include "model/functions/CAssignmentPlaceHolder.h"

namespace {

using T = CAssignmentPlaceHolder;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnWordField(&T::m_nAssignmentLock),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CAssignmentPlaceHolder, 3, 0x1000, kFields, UncheckedVersion(1))
