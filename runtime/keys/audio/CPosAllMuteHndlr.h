#pragma once

#include <cstdint>

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Position All Mute key (latching): silences every other position while
// latched and gives them their levels back when released. The state is kept
// in "PosVol.set", so after a restart the keys come up latched and the
// positions are silenced again (refresh: type 116 event 0). Every Position
// All Mute key follows a press of another (type 116 event 1).
class CPosAllMuteHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CPosAllMuteHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::PosAllMute;

    CPosAllMuteHndlr() = default;

    int CanPress(int& event) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source) override;
};
