#include "model/functions/CEFJGroupCell.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CEFJGroupCell> kEFJGroupCellFields[] = {
    OwnByteField(&CEFJGroupCell::m_bAssignable),
    OwnField(&CEFJGroupCell::m_wAssignableGroup),
    OwnField(&CEFJGroupCell::m_wGroupId),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CEFJGroupCell, 94, 0x0001, kEFJGroupCellFields, UncheckedVersion(1))
