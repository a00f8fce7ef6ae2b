#include "model/functions/CE911BargeIn.h"

namespace {

using T = CE911BargeIn;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_strLineName),
    OwnField(&T::m_bSilent),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CE911BargeIn, 140, 0x4000, kFields, UncheckedVersion(1))
