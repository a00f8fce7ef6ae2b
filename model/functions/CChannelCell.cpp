/*
 * Maps the channel cell's transmit settings to three block layouts with a single table. Table
 * order is archive order, so members added in versions 2 and 3 stand between older ones, and
 * moving an entry would misread stored blocks.
 */
#include "model/functions/CChannelCell.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CChannelCell> kChannelCellFields[] = {
    RetiredField<CChannelCell>(EFieldWidth::word16, 1, 1),
    RetiredField<CChannelCell>(EFieldWidth::word16, 1, 1),
    OwnField(&CChannelCell::m_wTxFrequency),
    OwnField(&CChannelCell::m_wBurstType),
    OwnField(&CChannelCell::m_fBurstFrequency),
    OwnField(&CChannelCell::m_strBurstDigits, 2),
    OwnField(&CChannelCell::m_wDisplayFormat, 2),
    OwnField(&CChannelCell::m_wTxBindingKind),
    OwnField(&CChannelCell::m_wTxAssignableChannel, 3),
    OwnField(&CChannelCell::m_txCard),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CChannelCell, 14, 0x1813, kChannelCellFields, ExactVersions(1, 3))
