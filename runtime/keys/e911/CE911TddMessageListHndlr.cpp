/*
 * Passes a stored message from a list key to the TDD display keys in two notifications. A press of
 * the send key broadcasts SendSelected with its group number, and the list key whose data names
 * the same group answers by broadcasting the selected text as SendMessage. The two keys hold no
 * reference to each other, so the group number alone pairs them.
 */
#include "runtime/keys/e911/CE911TddMessageListHndlr.h"

#include <algorithm>
#include <string>

#include "model/HandlerEvents.h"
#include "model/functions/CE911TddMessageList.h"
#include "model/functions/OneFieldE911Functions.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/e911/CE911TddDisplayHndlr.h"
#include "runtime/keys/e911/CTddMessageListView.h"

IMPLEMENT_SERIAL_CLASS(CE911TddMessageListHndlr, CKeyPressHndlr, 0)
IMPLEMENT_SERIAL_CLASS(CE911TddMessageSendHndlr, CKeyPressHndlr, 0)

int CE911TddMessageListHndlr::OnNotify(int functionType, intptr_t event, intptr_t value,
                                       const void* /*source*/) {
    const auto* data = dynamic_cast<const CE911TddMessageList*>(m_pFunctionData);
    if (functionType != kFunctionType || event != PhoneEvent::SendSelected || data == nullptr ||
        value != data->m_nGroup) {
        return 0;
    }
    const auto* list = dynamic_cast<const CTddMessageListView*>(GetKeyView());
    if (list == nullptr) {
        // The request was meant for this key, so it counts as handled even when there is no view
        // or no selected row to send.
        return 1;
    }
    const int row = list->GetSelection();
    if (row < 0) {
        return 1;
    }
    std::string message = list->GetMessageText(row);
    // The minimum only ever shortens: resizing a short message to the full limit would pad it with
    // zero characters.
    message.resize(std::min(message.size(), CE911TddDisplayHndlr::kTddTextMax));
    // The pointer refers to the local string, so it is valid only until this method returns.
    NotifyHandlers(CE911TddDisplayHndlr::kFunctionType, PhoneEvent::SendMessage, 0, message.c_str());
    return 1;
}

int CE911TddMessageSendHndlr::CanPress(int& /*event*/) {
    return 1;
}

int CE911TddMessageSendHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event != 1) {
        return 1;
    }
    const auto* data = dynamic_cast<const CE911TddMessageSend*>(m_pFunctionData);
    // A key without data asks for group 0.
    const intptr_t group = data != nullptr ? data->m_nGroup : 0;
    NotifyHandlers(CE911TddMessageListHndlr::kFunctionType, PhoneEvent::SendSelected, group, this);
    return 1;
}

int CE911TddMessageSendHndlr::OnNotify(int /*functionType*/, intptr_t /*event*/, intptr_t /*value*/,
                                       const void* /*source*/) {
    return 0;
}
