#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

class CChangeScreenGroup;

// The Change Screen Group key: makes its group current and has the program
// start again on it. A group whose name is no plain folder name, or whose
// folder under the groups folder does not exist, is refused with "Screen
// group not found".
class CChangeScreenGroupHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CChangeScreenGroupHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::ChangeScreenGroup;

    CChangeScreenGroupHndlr();

    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;

private:
    const CChangeScreenGroup* Data() const;
    bool GroupExists() const;
};
