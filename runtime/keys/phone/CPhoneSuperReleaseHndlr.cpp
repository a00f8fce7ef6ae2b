/*
 * Releases the line of a Phone Cell key chosen after this one. OnKey starts a key mode, and during
 * it OnOtherKey receives the key events, its own key's included. A cell press sends the release to
 * the line's card, or in demo mode plays the reports locally, and then ends the mode.
 */
#include "runtime/keys/phone/CPhoneSuperReleaseHndlr.h"

#include "model/FunctionTypeIds.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

IMPLEMENT_SERIAL_CLASS(CPhoneSuperReleaseHndlr, CKeyPressHndlr, 0)

int CPhoneSuperReleaseHndlr::CanPress(int&) {
    // No line is needed yet, as it is chosen by the next key.
    return 1;
}

int CPhoneSuperReleaseHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event == 1) {
        BeginChannelKeyMode(kFunctionType, 1);
    }
    return 1;
}

int CPhoneSuperReleaseHndlr::OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int) {
    if (other == nullptr || event == 3) {
        return 1;
    }
    if (other == m_pRtFunction) {
        // The key's own pointer events go on to its view, while event 0 leaves the mode without
        // releasing a line.
        if (event != 0) {
            if (CKeyView* view = GetKeyView()) {
                view->HandlePointer(event, dc);
            }
        } else {
            EndMode(kFunctionType, 0, this);
        }
        return 1;
    }
    const CKeyView* otherView = other->GetKeyView();
    if (event != 1 || otherView == nullptr || otherView->GetFunctionType() != FunctionTypeId::PhoneCell) {
        // Other keys do nothing while the key waits for a line.
        return 1;
    }
    if (const CPhoneLine* line = PhoneKeys::FindKeyLine(other)) {
        const int state = Runtime().PositionState().GetState();
        if (state == PS_RUNNING) {
            uint8_t* packet = NewPacketTo(line->GetCardIndex(), CPhoneLineManager::kOpPhone,
                                          PhoneKeys::kPhoneSuperRelease, 1);
            // The single data byte after the header is the line's index, and it must be filled in
            // before SendCommands.
            packet[CardPacket::kHeaderSize] = static_cast<uint8_t>(line->GetLineIndex());
            SendCommands();
        } else if (state == PS_DEMO_MODE) {
            // The card's release report, played here.
            const intptr_t key = line->GetLineAddress();
            NotifyHandlers(FunctionTypeId::PhoneCell, 3, key, this);
            // Type 124 gets event 1 and the others event 0, each with the line's address so that
            // handlers can tell which line is meant.
            for (const int type : {124, 126, 125, 107, 133, 129, 78}) {
                NotifyHandlers(type, type == 124 ? 1 : 0, key, this);
            }
        }
    }
    // Reached even when the cell has no line or the position is in another state, so one cell
    // press ends the mode in every case.
    EndMode(kFunctionType, 0, this);
    SetKeyState(0, dc, 1);
    return 1;
}
