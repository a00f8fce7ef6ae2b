#include "model/functions/CPosLastCall.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CPosLastCall> kPosLastCallFields[] = {
    OwnField(&CPosLastCall::m_nPopUpOnNewCall),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CPosLastCall, 112, 0x0040, kPosLastCallFields, UncheckedVersion(1))
