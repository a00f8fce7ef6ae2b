#include "model/functions/CPosIcSelect.h"

namespace {

using T = CPosIcSelect;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_nDialogX),
    OwnField(&T::m_nDialogY),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CPosIcSelect, 113, 0x0040, kFields, UncheckedVersion(1))
