#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Recorder Internal key: opens the position's own select or telephone
// recorder dialog.
class CRecorderInternalHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CRecorderInternalHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::RecorderInternal;

    CRecorderInternalHndlr();

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};
