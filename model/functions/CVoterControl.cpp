#include "model/functions/CVoterControl.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CVoterControl> kVoterControlFields[] = {
    OwnField(&CVoterControl::m_wVoterType),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CVoterControl, 63, 0x4000, kVoterControlFields, UncheckedVersion(1))
