#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The TDD Message List key: stored messages of a group, shown by its list
// view. When the group's Message Send key is pressed, the selected message
// (at most 79 characters) goes to the TDD Display keys to be sent and shown.
class CE911TddMessageListHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CE911TddMessageListHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911TddMessageList;
    // Event: send the selected message (value: the group).

    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;
};

// The TDD Message Send key: a press sends the selected message of its
// group's Message List. Its state never follows notifications.
class CE911TddMessageSendHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CE911TddMessageSendHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911TddMessageSend;

    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;
};
