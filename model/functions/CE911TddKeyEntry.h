#pragma once

#include <cstdint>
#include <memory>

#include "model/functions/FunctionClassMacros.h"

// Opens the TDD keyboard entry at (m_nX, m_nY), passed like CE911TddKeyboard's
// position. Block (version 1, version ignored on load): DWORD X, DWORD Y,
// then the CData block.
class CE911TddKeyEntry : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CE911TddKeyEntry)

    int32_t m_nX = 0;
    int32_t m_nY = 0;
};
