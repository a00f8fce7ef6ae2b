#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Phone Supervisory Release key: a press, then a Phone Cell key's press,
// sends a supervisory release (94/2) for that key's line.
class CPhoneSuperReleaseHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPhoneSuperReleaseHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::PhoneSuperRelease;
    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value) override;
};
