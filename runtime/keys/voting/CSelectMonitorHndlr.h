#pragma once

#include "model/FunctionTypeIds.h"
#include "runtime/keys/core/CKeyPressHndlr.h"

// The Select Monitor key: switches the position's select monitor on the
// local interface card on while the key is held (opcode 86, one byte: 1
// pressed, 0 released); the other Select Monitor keys follow.
class CSelectMonitorHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CSelectMonitorHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::SelectMonitor;

    CSelectMonitorHndlr() = default;

    // Builds the select monitor command; the first argument is not used.
    int PrepareCommand(int unused, int on) override;
    int OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) override;
};
