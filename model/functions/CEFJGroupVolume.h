#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// EFJ Group Volume: the volume of a talk group.
class CEFJGroupVolume : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CEFJGroupVolume)
    // "Assignable" (flag, archived as a byte).
    int32_t m_bAssignable = 0;
    // Assignable group slot: index 0 is group 1.
    uint16_t m_wAssignableGroup = 1;
    // Talk group GID; 0 = none.
    uint16_t m_wGroupId = 0;
    // "Default Volume": index of "0" to "7".
    uint16_t m_wDefaultVolume = 3;
};
