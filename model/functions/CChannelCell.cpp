#include "model/functions/CChannelCell.h"

namespace {

using T = CChannelCell;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    RetiredField<T>(EFieldWidth::word16, 1, 1),
    RetiredField<T>(EFieldWidth::word16, 1, 1),
    OwnField(&T::m_wTxFrequency),
    OwnField(&T::m_wBurstType),
    OwnField(&T::m_fBurstFrequency),
    OwnField(&T::m_strBurstDigits, 2),
    OwnField(&T::m_wDisplayFormat, 2),
    OwnField(&T::m_wTxBindingKind),
    OwnField(&T::m_wTxAssignableChannel, 3),
    OwnField(&T::m_txCard),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CChannelCell, 14, 0x1813, kFields, ExactVersions(1, 3))
