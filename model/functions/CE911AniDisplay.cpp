#include "model/functions/CE911AniDisplay.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CE911AniDisplay> kE911AniDisplayFields[] = {
    OwnField(&CE911AniDisplay::m_nGroup),
    OwnField(&CE911AniDisplay::m_b20Digit),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CE911AniDisplay, 133, 0x4000, kE911AniDisplayFields, UncheckedVersion(1))
