#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// EFJ UID Select Call: a select call to one radio unit.
class CEFJUIDSelectCall : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CEFJUIDSelectCall)
    // Unit id: the chosen unit's UID, or the typed one (1 to 8000).
    uint16_t m_wUID = 0;
};
