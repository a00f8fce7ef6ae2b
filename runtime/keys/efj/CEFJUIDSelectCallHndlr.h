#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The trunking unit select call key: shows its unit's name; a press lets
// the operator choose the unit to call and shows "Calling" while the key is
// held.
class CEFJUIDSelectCallHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CEFJUIDSelectCallHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::EFJUIDSelectCall;

    CEFJUIDSelectCallHndlr();

    void InitHandler() override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};
