#include "model/functions/CVoterControl.h"

namespace {

using T = CVoterControl;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wVoterType),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CVoterControl, 63, 0x4000, kFields, UncheckedVersion(1))
