#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Channel/Position Takeover key: a press opens the "Channel Position
// Takeover" dialog; the key flashes while any takeover is in force (event
// 1 of its function type, sent after every applied table).
class CChannelPositionTakeoverHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CChannelPositionTakeoverHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::ChannelPositionTakeover;

    CChannelPositionTakeoverHndlr() = default;

    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
    int OnNotify(int functionType, intptr_t bindingKind, intptr_t state, const void* source) override;
};
