#include "model/functions/CChannelPatchClear.h"

namespace {

using T = CChannelPatchClear;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wPatchGroup),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CChannelPatchClear, 19, 0x0001, kFields, UncheckedVersion(1))
