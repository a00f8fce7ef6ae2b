#include "model/functions/CChannelPatch.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CChannelPatch> kChannelPatchFields[] = {
    OwnField(&CChannelPatch::m_wPatchGroup),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CChannelPatch, 18, 0x1032, kChannelPatchFields, UncheckedVersion(1))
