#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/functions/FunctionClassMacros.h"

// "Change Screen Group": switches to another screen group, a folder under
// "C:\VEXL\GROUPS". Block: DWORD 1 (unchecked), CString group name, the
// CData block.
class CChangeScreenGroup : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CChangeScreenGroup)

    std::string m_strScreenGroup;  // empty: none chosen
};
