#include "model/functions/CChannelPositionTakeover.h"

namespace {

using T = CChannelPositionTakeover;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_positionCard),
    OwnField(&T::m_wPositionBindingKind),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CChannelPositionTakeover, 20, 0x1242, kFields, ExactVersions(2, 2))
