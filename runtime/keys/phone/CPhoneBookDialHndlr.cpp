/*
 * Decides on a press whether the dial can go out at once or a line step must come first. CanPress
 * applies the conference limit and may pick an idle line into m_sequence; OnKey then answers that
 * line, flashes the one on line, or dials straight away. After an answer or a flash, OnNotify
 * feeds the reports to m_sequence, whose callback is SendDial. SendDial passes the key's data to
 * the display keys, which do the dialing.
 */
#include "runtime/keys/phone/CPhoneBookDialHndlr.h"
#include "runtime/core/app/CPositionRuntime.h"

#include "model/OperatorMessageIds.h"
#include "model/functions/CPhoneBookDial.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/CPhoneBookDisplayHndlr.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

IMPLEMENT_SERIAL_CLASS(CPhoneBookDialHndlr, CKeyPressHndlr, 0)

using namespace PhoneKeys;

namespace {
using PhoneKeys::IsOffHook;
}  // namespace

CPhoneBookDialHndlr::CPhoneBookDialHndlr() : m_sequence([this] { SendDial(); }) {}

void CPhoneBookDialHndlr::InitHandler() {
    m_sequence.Reset();
}

int CPhoneBookDialHndlr::CanPress(int& event) {
    if (event != 1) {
        return 1;
    }
    const auto* data = dynamic_cast<const CPhoneBookDial*>(m_pFunctionData);
    if (data == nullptr) {
        return 0;
    }
    CPhoneLineManager& manager = Runtime().Part<CPhoneLineManager>();
    const bool lines = manager.Lines().HasLinesOnline();
    // Without a conference, one line on line is enough to go ahead. In a conference, one line on
    // line also passes further down, but two are refused.
    if (lines && !manager.Conference().IsConferenceActive()) {
        return 1;
    }
    if (manager.Conference().IsConferenceActive() && manager.Lines().CountLinesOnline() > 1) {
        ShowOperatorMessage(OperatorMessageId::TooManyPhones);
        return 0;
    }
    // A line is picked only when none is on line, "Pickup Line" is set, and the telephone is on
    // hook or a dial is already in progress.
    if ((IsOffHook() && Runtime().PositionState().m_nDialInProgress.load() == 0) || lines ||
        data->m_bPickupLine == 0) {
        return 1;
    }
    m_sequence.Pick(manager.Lines().FindIdleLine(data->m_strLineGroup));
    if (m_sequence.GetPicked() == nullptr) {
        ShowOperatorMessage(OperatorMessageId::NoLinesAvailable);
        return 0;
    }
    return 1;
}

int CPhoneBookDialHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const auto* data = dynamic_cast<const CPhoneBookDial*>(m_pFunctionData);
    if (event != 1 || data == nullptr) {
        return 1;
    }
    CPhoneLineManager& manager = Runtime().Part<CPhoneLineManager>();
    if (!IsOffHook()) {
        if (!manager.Lines().HasLinesOnline() && m_sequence.GetPicked() != nullptr) {
            manager.Lines().AnswerLine(m_sequence.GetPicked());
            // The dial is not sent yet; it waits for m_sequence to call SendDial.
            return 1;
        }
        if (manager.Lines().HasLinesOnline() && data->m_bFlashLine != 0) {
            // A null result means the line on line is not this position's own; the flash is then
            // skipped and the dial goes out directly.
            if (const CPhoneLine* line = manager.Lines().FindOwnLineOnline()) {
                m_sequence.Flash(*this, *line);
                return 1;
            }
        }
    }
    SendDial();
    return 1;
}

void CPhoneBookDialHndlr::SendDial() {
    if (const auto* data = dynamic_cast<const CPhoneBookDial*>(m_pFunctionData)) {
        // The display handler casts the source back to CPhoneBookDial without a type check, so
        // kDial has to be sent with exactly this type.
        NotifyHandlers(CPhoneBookDisplayHndlr::kFunctionType, data->m_nPhoneBook,
                       CPhoneBookDisplayHndlr::kDial, data);
    }
}

int CPhoneBookDialHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    if (functionType != kFunctionType) {
        return CKeyPressHndlr::OnNotify(functionType, event, value, source);
    }
    const auto* data = dynamic_cast<const CPhoneBookDial*>(m_pFunctionData);
    return data != nullptr ? m_sequence.OnNotify(*this, event, value, data->m_bFlashLine != 0) : 0;
}
