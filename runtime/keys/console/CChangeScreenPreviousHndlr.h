#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Change Screen Previous key: shows the full screen shown before the
// current one.
class CChangeScreenPreviousHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CChangeScreenPreviousHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::ChangeScreenPrevious;

    CChangeScreenPreviousHndlr();

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};
