#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Encoder Clear key: by its clear type deletes the last typed
// character (0), the typed code (1), the whole stack (2, not while it
// sends), the last stacked page (3) or the page selected on the stack keys
// (4, not while the stack sends).
class CEncoderClearHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CEncoderClearHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::EncoderClear;

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};
