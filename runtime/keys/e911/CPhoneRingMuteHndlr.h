#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Phone Ring Mute key: while it is down, the lines of its line groups
// do not ring at this position.
class CPhoneRingMuteHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPhoneRingMuteHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::PhoneRingMute;

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;

    // Mutes (on 1) or unmutes (0) the ringing of every named group of the
    // key (empty names are skipped) and has the screens' keys refresh.
    void ApplyRingMute(int on);
};
