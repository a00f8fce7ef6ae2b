#pragma once

#include "model/CData.h"

// Encoder keys without parameters of their own: DWORD 1, then the CData block.
DECLARE_PLAIN_FUNCTION_CLASS(CEncoderEntryDisplay)
DECLARE_PLAIN_FUNCTION_CLASS(CEncoderProgram)
DECLARE_PLAIN_FUNCTION_CLASS(CEncoderSend)
