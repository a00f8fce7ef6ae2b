/*
 * Remembers the line name and time of the latest answered call and lets the operator send notes
 * about it. OnNotify records the call, CanPress refuses a press until there is one or while the
 * dialog is up, and OnKey fills and shows the dialog. The dialog then calls SubmitNotes or
 * CancelNotes, and both end by clearing the shown flag, which makes the key usable again.
 */
#include "runtime/keys/e911/CCallNotesEntryHndlr.h"
#include "runtime/core/app/CPositionRuntime.h"

#include <vector>

#include "model/HandlerEvents.h"
#include "model/NotificationIds.h"
#include "model/OperatorMessageIds.h"
#include "model/RuntimeServices.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/e911/CE911KeyHost.h"
#include "runtime/keys/lines/CPhoneLineHost.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/server/CNetworkManagerDlg.h"
#include "runtime/keys/server/KeyServerMessages.h"

IMPLEMENT_SERIAL_CLASS(CCallNotesEntryHndlr, CKeyPressHndlr, 0)

CCallNotesEntryHndlr::CCallNotesEntryHndlr() = default;

CCallNotesEntryHndlr::~CCallNotesEntryHndlr() = default;

void CCallNotesEntryHndlr::InitHandler() {
    // Created once and then reused, so a repeated InitHandler keeps the existing dialog.
    if (m_pDialog == nullptr) {
        m_pDialog = E911KeyHost().CreateCallNotesDialog(*this);
    }
}

int CCallNotesEntryHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* /*source*/) {
    if (functionType != kFunctionType || event != PhoneEvent::LineOnline) {
        return 0;
    }
    const CPhoneLine* line = TheCardTable().FindLineByKey(static_cast<uint16_t>(value));
    // An unknown line key leaves the earlier call in place.
    if (line == nullptr) {
        return 0;
    }
    m_strLineName = line->GetName();
    m_callTime = line->GetStateTime();
    return 1;
}

int CCallNotesEntryHndlr::CanPress(int& event) {
    // Only a press (1) is checked; other events pass.
    if (event != 1) {
        return 1;
    }
    if (m_nDialogShown != 0) {
        ShowOperatorMessage(OperatorMessageId::CallNotesDisplayed);
        return 0;
    }
    if (m_strLineName.empty()) {
        ShowOperatorMessage(OperatorMessageId::NoCallPickedUp);
        return 0;
    }
    return 1;
}

int CCallNotesEntryHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    // Without a dialog the flag stays 0, since no OK or Cancel could come to clear it again.
    if (event != 1 || m_pDialog == nullptr) {
        return 1;
    }
    m_pDialog->SetCall(m_strLineName, m_callTime);
    m_pDialog->ShowCentred();
    m_nDialogShown = 1;
    return 1;
}

void CCallNotesEntryHndlr::SubmitNotes(std::string_view notes) {
    // With no server link or empty notes nothing is sent, but the dialog still closes.
    if (CNetworkManagerDlg* link = E911KeyHost().GetServerLink(); link != nullptr && !notes.empty()) {
        KeyServerMessages::CallNotes call;
        call.lineName = m_strLineName;
        call.positionName = Runtime().PositionState().GetPositionName();
        // The operator logged on here; the field stays empty when nobody is.
        if (CPhoneLineHost* services = Runtime().Part<CPhoneLineManager>().GetServices()) {
            call.operatorName = services->GetOperatorName();
        }
        call.notes = std::string(notes);
        // The call time is the line's state time, saved when the call was answered; the sent time
        // is taken now. Both are cut to 32 bits.
        call.callTime = static_cast<uint32_t>(m_callTime.GetTime());
        call.sentTime = static_cast<uint32_t>(CTime::GetCurrentTime().GetTime());
        const std::vector<uint8_t> datagram = KeyServerMessages::BuildCallNotes(call);
        link->SendToServer(datagram);
    }
    CancelNotes();
}

void CCallNotesEntryHndlr::CancelNotes() {
    m_nDialogShown = 0;
    if (m_pDialog != nullptr) {
        m_pDialog->Hide();
    }
    if (CNotificationHost* sink = TheNotificationHost()) {
        sink->PostNotification(NotifyId::RefreshPopUps, 0);
    }
}
