#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/functions/FunctionClassMacros.h"

// Encoder pick list (not offered by the editor): a group of programmed calls.
// Block: DWORD 1 (unchecked), CString group name, then the CData block.
class CEncoderPicklist : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CEncoderPicklist)

    std::string m_strGroupName;  // at most 8 characters in the editor
};
