/*
 * Dials the key's stored number, seizing a line or flashing first where needed. CanPress checks
 * the press and, with no line on line, picks an idle one into m_sequence. OnKey then answers that
 * line, starts a flash or dials at once. After a seizure or flash, OnNotify hands the line reports
 * to m_sequence, which calls back into Dial.
 */
#include "runtime/keys/phone/CPhoneSpeedDialHndlr.h"
#include "runtime/core/app/CPositionRuntime.h"

#include "model/OperatorMessageIds.h"
#include "model/functions/CPhoneSpeedDial.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

IMPLEMENT_SERIAL_CLASS(CPhoneSpeedDialHndlr, CKeyPressHndlr, 0)

using namespace PhoneKeys;

CPhoneSpeedDialHndlr::CPhoneSpeedDialHndlr() : m_sequence([this] { Dial(); }) {}

void CPhoneSpeedDialHndlr::InitHandler() {
    m_sequence.Reset();
}

// The number is read when the dial happens, not at the press, and function data of another type
// dials nothing.
void CPhoneSpeedDialHndlr::Dial() {
    if (const auto* data = dynamic_cast<const CPhoneSpeedDial*>(m_pFunctionData)) {
        Runtime().Part<CPhoneLineManager>().Dialer().DialNumber(data->m_strNumber);
    }
}

int CPhoneSpeedDialHndlr::CanPress(int& event) {
    if (event != 1) {
        return 1;
    }
    const auto* data = dynamic_cast<const CPhoneSpeedDial*>(m_pFunctionData);
    if (data == nullptr) {
        return 0;
    }
    CPhoneLineManager& manager = Runtime().Part<CPhoneLineManager>();
    int refusal = 0;
    // The first matching case decides. One line without a conference passes, a conference with two
    // lines gives TooManyPhones, and a conference with one line passes. With no line and no pickup
    // the answer is MustBeOnLineToDial.
    if (data->m_strNumber.empty()) {
        refusal = OperatorMessageId::NoNumber;
    } else if (manager.Lines().HasLinesOnline() && !manager.Conference().IsConferenceActive()) {
        return 1;
    } else if (manager.Conference().IsConferenceActive() && manager.Lines().CountLinesOnline() > 1) {
        refusal = OperatorMessageId::TooManyPhones;
    } else if (manager.Lines().HasLinesOnline()) {
        return 1;
    } else if (data->m_bPickupLine == 0) {
        refusal = OperatorMessageId::MustBeOnLineToDial;
    } else {
        // The result is stored even when null, so a line picked by an earlier press cannot be
        // answered by mistake.
        m_sequence.Pick(manager.Lines().FindIdleLine(data->m_strLineGroup));
        if (m_sequence.GetPicked() == nullptr) {
            refusal = OperatorMessageId::NoLinesAvailable;
        }
    }
    if (refusal != 0) {
        ShowOperatorMessage(refusal);
        return 0;
    }
    return 1;
}

int CPhoneSpeedDialHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const auto* data = dynamic_cast<const CPhoneSpeedDial*>(m_pFunctionData);
    if (event != 1 || data == nullptr) {
        return 1;
    }
    CPhoneLineManager& manager = Runtime().Part<CPhoneLineManager>();
    if (!manager.Lines().HasLinesOnline()) {
        // Nothing is dialled yet; that waits for the report that the line is on line.
        manager.Lines().AnswerLine(m_sequence.GetPicked());
        return 1;
    }
    if (data->m_bFlashLine != 0) {
        if (const CPhoneLine* line = manager.Lines().FindOwnLineOnline()) {
            m_sequence.Flash(*this, *line);
        }
        return 1;
    }
    manager.Dialer().DialNumber(data->m_strNumber);
    return 1;
}

int CPhoneSpeedDialHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    if (functionType != kFunctionType) {
        return CKeyPressHndlr::OnNotify(functionType, event, value, source);
    }
    const auto* data = dynamic_cast<const CPhoneSpeedDial*>(m_pFunctionData);
    return data != nullptr ? m_sequence.OnNotify(*this, event, value, data->m_bFlashLine != 0) : 0;
}
