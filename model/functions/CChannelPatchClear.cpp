#include "model/functions/CChannelPatchClear.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CChannelPatchClear> kChannelPatchClearFields[] = {
    OwnField(&CChannelPatchClear::m_wPatchGroup),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CChannelPatchClear, 19, 0x0001, kChannelPatchClearFields, UncheckedVersion(1))
