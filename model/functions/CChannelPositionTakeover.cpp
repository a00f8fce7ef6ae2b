#include "model/functions/CChannelPositionTakeover.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CChannelPositionTakeover> kChannelPositionTakeoverFields[] = {
    OwnField(&CChannelPositionTakeover::m_positionCard),
    OwnField(&CChannelPositionTakeover::m_wPositionBindingKind),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CChannelPositionTakeover, 20, 0x1242, kChannelPositionTakeoverFields,
                             ExactVersions(2, 2))
