#include "model/functions/CVoterCell.h"

namespace {

using T = CVoterCell;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(&T::m_wIoPort),
    OwnField(&T::m_wVoterType),
    OwnField(&T::m_strInterlockCode),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CVoterCell, 62, 0x000A, kFields, UncheckedVersion(1))
