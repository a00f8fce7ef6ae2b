#include "model/functions/CWindowTimer.h"

namespace {

using T = CWindowTimer;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    RetiredField<T>(EFieldWidth::dword32, 1, 2),
    OwnField(&T::m_dwInterval),
    RetiredField<T>(EFieldWidth::dword32, 1, 2),
    OwnWordField(&T::m_bAutoHide),
    OwnField(&T::m_strScreenName, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CWindowTimer, 67, 0x4000, kFields, ExactVersions(1, 3))
