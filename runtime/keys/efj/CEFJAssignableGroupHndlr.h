#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CEFJAssignableGroup;

// The trunking assignable group key: shows the talk group of its slot; a
// press lets the operator choose another, which the group cells following
// that slot then show.
class CEFJAssignableGroupHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CEFJAssignableGroupHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::EFJAssignableGroup;

    CEFJAssignableGroupHndlr();

    void InitHandler() override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;

private:
    CEFJAssignableGroup* Data() const;
};
