#pragma once

#include "model/functions/COpfnMacroArray.h"
#include "model/functions/FunctionClassMacros.h"

// Macro Design Mode key: holds a recorded macro, a sequence of key
// functions.
// Block: DWORD 1 (not compared), the CData block, then the macro's own
// block - the one key function whose own data follows the CData block.
// Loading replaces the steps the macro held.
class CMacroDesignMode : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CMacroDesignMode)

    COpfnMacroArray m_macro;
};
