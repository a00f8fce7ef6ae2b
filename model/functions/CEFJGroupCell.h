#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// EFJ Group Cell: a talk group key, either a fixed group or the group held in
// an assignable group slot.
class CEFJGroupCell : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CEFJGroupCell)
    // "Assignable" (flag, archived as a byte).
    int32_t m_bAssignable = 0;
    // Assignable group slot: index 0 is group 1.
    uint16_t m_wAssignableGroup = 0;
    // Talk group GID; 0 = none.
    uint16_t m_wGroupId = 1;
};
