/*
 * Describes the window timer key's three archive versions in one table: layouts 1 and 2 carry two
 * retired DWORDs around the interval, and the screen name starts at 2.
 */
#include "model/functions/CWindowTimer.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CWindowTimer> kWindowTimerFields[] = {
    RetiredField<CWindowTimer>(EFieldWidth::dword32, 1, 2),
    OwnField(&CWindowTimer::m_dwInterval),
    RetiredField<CWindowTimer>(EFieldWidth::dword32, 1, 2),
    OwnWordField(&CWindowTimer::m_bAutoHide),
    OwnField(&CWindowTimer::m_strScreenName, 2),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS(CWindowTimer, 67, 0x4000, kWindowTimerFields, ExactVersions(1, 3))
