#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The E911 Utility key: on its release the main frame is asked to start
// the key's outside E911 utility (0 statistics, 1 call search, 2 abandoned
// calls, 3 diagnostics).
class CE911UtilityHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CE911UtilityHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911Utility;

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};
