#include "model/functions/CEFJAssignableGroup.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CEFJAssignableGroup> kEFJAssignableGroupFields[] = {
    OwnField(&CEFJAssignableGroup::m_wAssignableGroup),
    OwnField(&CEFJAssignableGroup::m_wGroupId),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJAssignableGroup, 86, 0x10A2, kEFJAssignableGroupFields, UncheckedVersion(1))
