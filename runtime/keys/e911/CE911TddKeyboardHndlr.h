#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The TDD Keyboard key: a press has the main window open the on-screen
// keyboard in TDD mode at the key's configured place ("Display Keyboard",
// X << 16 | Y). Its state never follows notifications.
class CE911TddKeyboardHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CE911TddKeyboardHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911TddKeyboard;

    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    // The window position of the key's data packed as X << 16 | (Y & 0xFFFF);
    // 0 without data.
    intptr_t PackedPosition() const;

protected:
    // The main window command that opens the window.
    virtual uint32_t WindowCommand() const;
};

// The TDD Keyboard Entry key: a press opens the TDD message dialog
// ("Display Key Entry").
class CE911TddKeyEntryHndlr : public CE911TddKeyboardHndlr {
    DECLARE_SERIAL_CLASS(CE911TddKeyEntryHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911TddKeyEntry;

    // Unlike the keyboard key, its state follows notifications as any key's.
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

protected:
    uint32_t WindowCommand() const override;
};
