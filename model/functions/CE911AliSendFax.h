#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/functions/E911Choices.h"
#include "model/functions/FunctionClassMacros.h"

// Faxes the ALI record of a group's E911 call to a fixed number, asking first
// for a message when the flag is set. Block (version 1, version ignored on
// load): DWORD group, fax number, DWORD prompt flag, then the CData block.
class CE911AliSendFax : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CE911AliSendFax)

    int32_t m_nGroup = kDefaultE911Group;
    std::string m_strFaxNumber;
    int32_t m_bPromptMessage = 0;
};
