#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/functions/E911Choices.h"
#include "model/functions/FunctionClassMacros.h"

// The prepared TDD messages of a group, in the order shown; a copy takes
// every message, empty ones included.
// Block (version 1, version ignored on load): DWORD group, the message list
// (count, then each text), then the CData block.
class CE911TddMessageList : public CData {
    DECLARE_KEY_FUNCTION_CLASS(CE911TddMessageList)

    int32_t m_nGroup = kDefaultE911Group;
    std::vector<std::string> m_messages;
};
