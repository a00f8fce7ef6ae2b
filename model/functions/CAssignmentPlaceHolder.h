#pragma once

#include <cstdint>

#include "model/functions/FunctionClassMacros.h"

// Assignment Place Holder key: a place on the screen that an assignable
// channel fills; the lock keeps the assignment from being changed.
// Block: DWORD 1 (not compared), the lock as a WORD, the CData block.
class CAssignmentPlaceHolder : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CAssignmentPlaceHolder)

    int32_t m_nAssignmentLock = 0;  // flag
};
