#pragma once

#include <memory>

#include "model/functions/FunctionClassMacros.h"

// Flashes the line. No fields of its own, but written as version 2: a block
// of version 1 or lower still carries one DWORD that is no longer used.
class CPhoneFlash : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CPhoneFlash)
};
