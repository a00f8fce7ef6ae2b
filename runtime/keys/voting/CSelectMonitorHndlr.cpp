/*
 * Turns each event of the handler's own key view into an on/off command for the local card, then
 * tells the other handlers, in that order.
 */
#include "runtime/keys/voting/CSelectMonitorHndlr.h"

#include "model/CardOpcodes.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/device/CFunctionHndlr.h"

IMPLEMENT_SERIAL_CLASS(CSelectMonitorHndlr, CKeyPressHndlr, 0)

namespace {}  // namespace

int CSelectMonitorHndlr::PrepareCommand(int /*unused*/, int on) {
    uint8_t* packet = NewPacketTo(kAddrLocalCic, CardOp::SelectMonitor, 0, 1);
    packet[CardPacket::kHeaderSize] = on != 0 ? 1 : 0;
    return 1;
}

int CSelectMonitorHndlr::OnKey(CKeyView* view, int event, CCanvas* /*dc*/, int /*viewResult*/) {
    if (view == nullptr || view != GetKeyView()) {
        return 0;
    }
    // Any non-zero event counts as on, while the notification carries the event unchanged.
    m_nOn = event != 0 ? 1 : 0;
    PrepareCommand(0, m_nOn);
    SendCommands();
    NotifyHandlers(kFunctionType, GetBindingKind(), event, this);
    return 1;
}
