#include "model/functions/CE911TddKeyEntry.h"

namespace {

using T = CE911TddKeyEntry;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_nX),
    OwnField(&T::m_nY),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CE911TddKeyEntry, 150, 0x4000, kFields, UncheckedVersion(1))
