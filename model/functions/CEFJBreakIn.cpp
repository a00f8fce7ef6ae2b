#include "model/functions/CEFJBreakIn.h"

namespace {

using T = CEFJBreakIn;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wPatchGroup),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJBreakIn, 87, 0x0001, kFields, UncheckedVersion(1))
