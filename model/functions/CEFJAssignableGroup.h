#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// EFJ Assignable Group: a talk group held in one of the assignable group slots
// kept with the EFJ database, with the group it starts on.
class CEFJAssignableGroup : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CEFJAssignableGroup)
    // Assignable group slot: index 0 is group 1.
    uint16_t m_wAssignableGroup = 1;
    // GID of the default talk group; 0 = none.
    uint16_t m_wGroupId = 1;
};
