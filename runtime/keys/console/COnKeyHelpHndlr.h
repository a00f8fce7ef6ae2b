#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The On-Key Help key: while it is down, touching another key shows that
// key's caption and description instead of acting (screen change keys
// still change screens, so help can be read on every screen).
class COnKeyHelpHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(COnKeyHelpHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::OnKeyHelp;

    COnKeyHelpHndlr();

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value) override;
};
