#include "model/functions/CEFJGroupVolume.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CEFJGroupVolume> kEFJGroupVolumeFields[] = {
    OwnByteField(&CEFJGroupVolume::m_bAssignable),
    OwnField(&CEFJGroupVolume::m_wAssignableGroup),
    OwnField(&CEFJGroupVolume::m_wGroupId),
    OwnField(&CEFJGroupVolume::m_wDefaultVolume),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJGroupVolume, 95, 0x0001, kEFJGroupVolumeFields, UncheckedVersion(1))
