/*
 * Seizes an idle line of the key's group and follows it until the attempt is settled. CanPress
 * picks the line, OnKey asks for it and sets m_nSeizing, and OnNotify reads the line's state to
 * see whether this position got it. m_pLine stays set while the line is on line here, so it also
 * marks the key as holding a line.
 */
#include "runtime/keys/phone/CPhoneOutgoingHndlr.h"
#include "runtime/core/app/CPositionRuntime.h"

#include "model/OperatorMessageIds.h"
#include "model/functions/OneFieldPhoneFunctions.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/KeyColours.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

IMPLEMENT_SERIAL_CLASS(CPhoneOutgoingHndlr, CKeyPressHndlr, 0)

using namespace PhoneKeys;

namespace {
std::string LineGroup(const CData* data) {
    const auto* outgoing = dynamic_cast<const CPhoneOutgoing*>(data);
    return outgoing != nullptr ? outgoing->m_strLineGroup : std::string();
}
}  // namespace

void CPhoneOutgoingHndlr::InitHandler() {
    m_pLine = nullptr;
    m_nSeizing = 0;
}

int CPhoneOutgoingHndlr::CanPress(int& event) {
    if (event != 1) {
        return 1;
    }
    // This test comes before the one on m_pLine, which is also set during a seizure. A second
    // press is then dropped without a message instead of asking for a release.
    if (m_nSeizing != 0) {
        return 0;
    }
    if (m_pLine != nullptr) {
        ShowOperatorMessage(OperatorMessageId::ReleaseLineFirst);
        return 0;
    }
    m_pLine = Runtime().Part<CPhoneLineManager>().Lines().FindIdleLine(LineGroup(m_pFunctionData));
    if (m_pLine == nullptr) {
        ShowOperatorMessage(OperatorMessageId::NoLinesAvailable);
        return 0;
    }
    return 1;
}

int CPhoneOutgoingHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event == 1 && m_pLine != nullptr) {
        Runtime().Part<CPhoneLineManager>().Lines().AnswerLine(m_pLine);
        m_nSeizing = 1;
    }
    return 1;
}

int CPhoneOutgoingHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    if (functionType != kFunctionType) {
        return CKeyPressHndlr::OnNotify(functionType, event, value, source);
    }
    // The value carries a line address, so reports about other lines are ignored.
    if (m_pLine == nullptr || value != m_pLine->GetLineAddress()) {
        return 0;
    }
    CKeyView* view = GetKeyView();
    const uint8_t state = m_pLine->GetLineState();
    if (state == CPhoneLineManager::kLineOnLine && IsOwnLineOnline(*m_pLine)) {
        if (view != nullptr) {
            view->SetStatusLine(1, m_pLine->GetName(), KeyColour::White, KeyColour::Red);
        }
        m_nSeizing = 0;
    } else if (state == CPhoneLineManager::kLineOnLine) {
        // Another position took the line first: the next idle one.
        m_pLine = Runtime().Part<CPhoneLineManager>().Lines().FindIdleLine(LineGroup(m_pFunctionData));
        // m_nSeizing is left as it is, so presses stay blocked while the next line is tried. If
        // that one is lost too, the next report brings the code here again.
        if (m_pLine != nullptr) {
            Runtime().Part<CPhoneLineManager>().Lines().AnswerLine(m_pLine);
        } else {
            ShowOperatorMessage(OperatorMessageId::NoLinesAvailable);
            m_nSeizing = 0;
        }
    } else {
        if (view != nullptr) {
            view->ClearStatusLine(1);
        }
        // In other states the line is no longer held or wanted, and forgetting it lets the key be
        // pressed again.
        m_pLine = nullptr;
        m_nSeizing = 0;
    }
    return 1;
}
