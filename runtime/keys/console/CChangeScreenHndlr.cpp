/*
 * Shows the key's screen on a press, after a password check when one is set, and decides whether
 * the key flashes. For a notification of its own type, OnNotify first has CollectCellHandlers
 * rebuild both cell lists and then asks AnyCallLightOn or AnyLineRingingHere, which read those
 * lists. The lists do not own their handlers, so asking without that rebuild could reach one that
 * is gone.
 */
#include "runtime/keys/console/CChangeScreenHndlr.h"

#include "model/FunctionTypeIds.h"
#include "model/OperatorMessageIds.h"
#include "model/functions/CChangeScreen.h"
#include "model/functions/OneFieldPhoneFunctions.h"
#include "platform/CMessageBoxHost.h"
#include "runtime/core/cards/ChannelStatus.h"
#include "runtime/keys/core/CKeyFamilyHost.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/COperatorDialogHost.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/OperatorMessages.h"

IMPLEMENT_SERIAL_CLASS(CChangeScreenHndlr, CKeyPressHndlr, 0)

namespace {
constexpr int kCallLightOn = 1;

}  // namespace

CChangeScreenHndlr::CChangeScreenHndlr() = default;

const CChangeScreen* CChangeScreenHndlr::Data() const {
    return dynamic_cast<const CChangeScreen*>(m_pFunctionData);
}

int CChangeScreenHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const CChangeScreen* data = Data();
    // The release stops here, so one press does not ask for the password twice.
    if (event == 0 || data == nullptr) {
        return 1;
    }
    if (!data->m_strPassword.empty()) {
        // The typed text is compared and dropped: it is never logged.
        std::string typed;
        // Leaving the keyboard with anything but OK ends the press without a message, unlike a
        // wrong password.
        if (OperatorDialogHost().RunTouchKeyboard("Enter Password", true, typed) != IDOK) {
            return 1;
        }
        if (!data->AcceptsPassword(typed)) {
            ShowOperatorMessage(OperatorMessageId::IncorrectPassword);
            return 1;
        }
    }
    KeyFamilyHost().ShowScreen(data->m_strScreenName);
    if (view != nullptr) {
        SetKeyState(0, dc, 1);
    }
    return 1;
}

void CChangeScreenHndlr::CollectCellHandlers() {
    // Emptied before the checks, so a key without data or screen name ends up with empty lists and
    // not with old pointers.
    m_channelCells.clear();
    m_phoneCells.clear();
    const CChangeScreen* data = Data();
    if (data == nullptr || data->m_strScreenName.empty()) {
        return;
    }
    for (CRtFunction* key : KeyFamilyHost().ScreenKeys(data->m_strScreenName)) {
        CKeyPressHndlr* handler = key != nullptr ? key->GetHandler() : nullptr;
        if (handler == nullptr) {
            continue;
        }
        if (handler->GetFunctionType() == FunctionTypeId::ChannelCell) {
            m_channelCells.push_back(handler);
        } else if (handler->GetFunctionType() == FunctionTypeId::PhoneCell) {
            m_phoneCells.push_back(handler);
        }
    }
}

bool CChangeScreenHndlr::AnyCallLightOn() const {
    for (CKeyPressHndlr* cell : m_channelCells) {
        // GetCard also reports which channel of the card the cell stands for, and the state is
        // read for that one. A cell without a card is passed over.
        int subIndex = 0;
        CCardDef* card = cell->GetCard(&subIndex);
        if (card != nullptr && GetChannelRxState(card, subIndex) == kCallLightOn) {
            return true;
        }
    }
    return false;
}

bool CChangeScreenHndlr::AnyLineRingingHere() const {
    CKeyFamilyHost& host = KeyFamilyHost();
    for (CKeyPressHndlr* cell : m_phoneCells) {
        const auto* data = dynamic_cast<const CPhoneCell*>(FunctionDataOf(cell->GetRtFunction()));
        if (data != nullptr && host.IsLineRingingHere(data->m_strLineName)) {
            return true;
        }
    }
    return false;
}

int CChangeScreenHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    if (functionType != kFunctionType) {
        return CKeyPressHndlr::OnNotify(functionType, event, value, source);
    }
    CKeyView* view = GetKeyView();
    if (view == nullptr) {
        return 0;
    }
    CollectCellHandlers();
    if (value == kCallLightChanged) {
        // Without channel cells the flashing stays as it is, so a call light change does not stop
        // a flash that ringing started.
        if (!m_channelCells.empty()) {
            view->SetFlashing(AnyCallLightOn() ? 1 : 0);
        }
    } else if (value == kRingingChanged) {
        view->SetFlashing(AnyLineRingingHere() ? 1 : 0);
    } else {
        view->SetFlashing(0);
    }
    return 1;
}
