#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The ANI Emergency Message Clear key of a TRC channel: acknowledges the
// emergency selected in the channel's ANI Message Display.
class CAniEmergencyMessageClearHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CAniEmergencyMessageClearHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::AniEmergencyMessageClear;

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};
