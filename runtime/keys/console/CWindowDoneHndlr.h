#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Window Done key: hides the pop-up screen that holds it (run by a
// macro step: the screen the step names) and stops the Window Timer keys
// sounding for that screen.
class CWindowDoneHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CWindowDoneHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::WindowDone;

    CWindowDoneHndlr();

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};
