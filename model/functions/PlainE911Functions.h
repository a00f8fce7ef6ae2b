#pragma once

#include "model/CData.h"

// E911 TDD and call-notes functions without fields of their own (DWORD 1,
// then the CData block; any version number is read without complaint).
DECLARE_PLAIN_FUNCTION_CLASS(CE911TddDisplay)
DECLARE_PLAIN_FUNCTION_CLASS(CE911TddVco)
DECLARE_PLAIN_FUNCTION_CLASS(CE911TddHco)
DECLARE_PLAIN_FUNCTION_CLASS(CE911TddMode)
DECLARE_PLAIN_FUNCTION_CLASS(CE911TddBaudotAscii)
DECLARE_PLAIN_FUNCTION_CLASS(CCallNotesEntry)
DECLARE_PLAIN_FUNCTION_CLASS(CCallNotesDisplay)
