#include "model/functions/CPosIcSelect.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CPosIcSelect> kPosIcSelectFields[] = {
    OwnField(&CPosIcSelect::m_nDialogX),
    OwnField(&CPosIcSelect::m_nDialogY),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CPosIcSelect, 113, 0x0040, kPosIcSelectFields, UncheckedVersion(1))
