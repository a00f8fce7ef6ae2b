/*
 * Turns a press of the ring-back key into a notification for the display keys, which carry out the
 * ring back. CanPress first turns the press away when a line is on line; OnKey then picks the
 * receiving function type from the key's data and sends the group and that data along.
 */
#include "runtime/keys/e911/CE911RingBackHndlr.h"
#include "runtime/core/app/CPositionRuntime.h"

#include "model/HandlerEvents.h"
#include "model/OperatorMessageIds.h"
#include "model/functions/CE911CallRingBack.h"
#include "model/functions/E911Choices.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/e911/CE911CallQueueDisplayHndlr.h"
#include "runtime/keys/lines/CPhoneLineManager.h"

IMPLEMENT_SERIAL_CLASS(CE911RingBackHndlr, CKeyPressHndlr, 0)

namespace {}  // namespace

int CE911RingBackHndlr::CanPress(int& event) {
    // Only event 1 is refused; other events pass even with a line on line.
    if (event == 1 && Runtime().Part<CPhoneLineManager>().Lines().HasLinesOnline()) {
        ShowOperatorMessage(OperatorMessageId::RingBackPhoneOnLine);
        return 0;
    }
    return 1;
}

int CE911RingBackHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const auto* data = dynamic_cast<const CE911CallRingBack*>(m_pFunctionData);
    if (event != 1 || data == nullptr) {
        return 1;
    }
    // Any ring-back type other than the call queue one goes to the ANI display.
    const int type = data->m_nRingBackType == E911_RING_BACK_FROM_CALL_QUEUE
                         ? CE911CallQueueDisplayHndlr::kFunctionType
                         : kAniDisplayType;
    // The data goes as a CData, which is how the display keys read it.
    NotifyHandlers(type, PhoneEvent::RingBack, data->m_nGroup, static_cast<const CData*>(data));
    return 1;
}

int CE911RingBackHndlr::OnNotify(int /*functionType*/, intptr_t /*event*/, intptr_t /*value*/,
                                 const void* /*source*/) {
    return 0;
}
