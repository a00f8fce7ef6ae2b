#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The trunking unit direct call key: shows its unit's name and "Calling"
// while it is held.
class CEFJUIDDirectCallHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CEFJUIDDirectCallHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::EFJUIDDirectCall;

    CEFJUIDDirectCallHndlr();

    void InitHandler() override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};
