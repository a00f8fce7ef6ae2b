#include "model/functions/CPosLastCall.h"

namespace {

using T = CPosLastCall;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_nPopUpOnNewCall),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CPosLastCall, 112, 0x0040, kFields, UncheckedVersion(1))
