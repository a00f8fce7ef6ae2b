#pragma once

#include <cstdint>
#include <memory>

#include "model/functions/FunctionClassMacros.h"

// Opens the on-screen TDD keyboard at (m_nX, m_nY); the runtime passes the
// position as two 16-bit halves, X high and Y low.
// Block (version 2): DWORD X, DWORD Y, then the CData block; by threshold,
// version 1 or lower holds no fields of its own (both positions 0).
class CE911TddKeyboard : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CE911TddKeyboard)

    int32_t m_nX = 0;
    int32_t m_nY = 0;
};
