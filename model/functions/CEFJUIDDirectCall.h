#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// EFJ UID Direct Call: a direct call to one radio unit.
class CEFJUIDDirectCall : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CEFJUIDDirectCall)
    // Unit id: the chosen unit's UID, or the typed one (1 to 8000).
    uint16_t m_wUID = 0;
};
