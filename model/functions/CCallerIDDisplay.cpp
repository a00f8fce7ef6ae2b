#include "model/functions/CCallerIDDisplay.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CCallerIDDisplay> kCallerIDDisplayFields[] = {
    OwnField(&CCallerIDDisplay::m_strLineName),
    OwnField(&CCallerIDDisplay::m_nDisplayType),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CCallerIDDisplay, 121, 0x4000, kCallerIDDisplayFields, UncheckedVersion(1))
