#include "model/functions/CMacroTimeDelay.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CMacroTimeDelay> kMacroTimeDelayFields[] = {
    OwnField(&CMacroTimeDelay::m_fDelay),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CMacroTimeDelay, 36, 0x4000, kMacroTimeDelayFields, UncheckedVersion(1))
