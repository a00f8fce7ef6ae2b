#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// EFJ UID Interrogate: interrogates one radio unit.
class CEFJUIDInterrogate : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CEFJUIDInterrogate)
    // "Assignable" (flag, archived as a byte).
    int32_t m_bAssignable = 0;
    // Unit id: the chosen unit's UID, or the typed one (1 to 8000).
    uint16_t m_wUID = 0;
};
