#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The trunking unit interrogate key: shows its unit's name; a press asks
// the unit (chosen by the operator first when the key says so) and shows
// "No Ans." while the key is held.
class CEFJUIDInterrogateHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CEFJUIDInterrogateHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::EFJUIDInterrogate;

    CEFJUIDInterrogateHndlr();

    void InitHandler() override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};
