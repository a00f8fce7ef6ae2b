#include "model/functions/CChannelPatch.h"

namespace {

using T = CChannelPatch;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wPatchGroup),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CChannelPatch, 18, 0x1032, kFields, UncheckedVersion(1))
