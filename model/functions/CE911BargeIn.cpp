#include "model/functions/CE911BargeIn.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CE911BargeIn> kE911BargeInFields[] = {
    OwnField(&CE911BargeIn::m_strLineName),
    OwnField(&CE911BargeIn::m_bSilent),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CE911BargeIn, 140, 0x4000, kE911BargeInFields, UncheckedVersion(1))
