#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The command keys of the E911 ANI and ALI displays. Each acts on a press,
// only with its function data, on the display keys of its group (the
// function data's group number, 1 to 64).

// ANI/ALI Display Clear: clears the group's ANI and ALI displays, site
// information and call notes.
class CE911AniAliDisplayClearHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CE911AniAliDisplayClearHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911AniDisplayClear;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

// ALI Display Print: has the group's ALI display send its record to be
// printed.
class CE911AliDisplayPrintHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CE911AliDisplayPrintHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911AliDisplayPrint;
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

// ALI Display Refresh: has the group's ANI display ask again for the ALI of
// the shown number.
class CE911AliDisplayRefreshHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CE911AliDisplayRefreshHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911AliDisplayRefresh;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

// ALI Data Request: asks for the ALI of a number typed on the ALI request
// keypad.
class CE911AliDataRequestHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CE911AliDataRequestHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911AliDataRequest;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};

// ALI Send FAX: has the group's ALI display send its record to be faxed to
// the key's number.
class CE911AliSendFaxHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CE911AliSendFaxHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911AliSendFax;
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};
