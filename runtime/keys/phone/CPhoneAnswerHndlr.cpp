/*
 * Answers a ringing line in two steps: CanPress picks the line and refuses the press when none
 * rings, then OnKey answers the picked line. m_pLine carries the choice from one to the other and
 * keeps it until OnNotify drops it or a later press picks again. With a line picked, OnNotify
 * follows that line alone; without one it shows the ringing line found for the group.
 */
#include "runtime/keys/phone/CPhoneAnswerHndlr.h"

#include <algorithm>
#include <cctype>

#include "model/OperatorMessageIds.h"
#include "model/functions/CPhoneAnswer.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/audio/CIntercomHost.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/KeyColours.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

IMPLEMENT_SERIAL_CLASS(CPhoneAnswerHndlr, CKeyPressHndlr, 0)

using namespace PhoneKeys;

namespace {
// The cast also covers a null pointer, so a key without CPhoneAnswer data searches with an empty
// group name.
std::string LineGroup(const CData* data) {
    const auto* answer = dynamic_cast<const CPhoneAnswer*>(data);
    return answer != nullptr ? answer->m_strLineGroup : std::string();
}
}  // namespace

void CPhoneAnswerHndlr::InitHandler() {
    m_pLine = nullptr;
}

int CPhoneAnswerHndlr::CanPress(int& event) {
    if (event != 1) {
        return 1;
    }
    // A picked line that has gone idle does not block the key: the press goes on and picks again.
    // In any other state that line has to be released first.
    if (m_pLine != nullptr && m_pLine->GetLineState() != CPhoneLineManager::kLineIdle) {
        ShowOperatorMessage(OperatorMessageId::ReleaseFirst);
        return 0;
    }
    // A failed search leaves m_pLine null, which puts OnNotify back to showing ringing lines.
    m_pLine = Runtime().Part<CPhoneLineManager>().Lines().FindRingingLine(LineGroup(m_pFunctionData));
    if (m_pLine == nullptr) {
        ShowOperatorMessage(OperatorMessageId::NoLinesRinging);
        return 0;
    }
    return 1;
}

int CPhoneAnswerHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event == 1 && m_pLine != nullptr) {
        Runtime().Part<CPhoneLineManager>().Lines().AnswerLine(m_pLine);
    }
    return 1;
}

int CPhoneAnswerHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    if (functionType != kFunctionType) {
        return CKeyPressHndlr::OnNotify(functionType, event, value, source);
    }
    CKeyView* view = GetKeyView();
    if (m_pLine != nullptr) {
        // While a line is picked, reports about other lines are dropped, so a second call does not
        // make the key flash.
        if (value != m_pLine->GetLineAddress()) {
            return 0;
        }
        if (IsOwnLineOnline(*m_pLine)) {
            if (view != nullptr) {
                view->SetStatusLine(1, m_pLine->GetName(), KeyColour::White, KeyColour::Red);
                view->SetFlashing(0);
            }
            const auto* data = dynamic_cast<const CPhoneAnswer*>(m_pFunctionData);
            if (data != nullptr && !data->m_strScreenName.empty()) {
                std::string screen = data->m_strScreenName;
                std::transform(screen.begin(), screen.end(), screen.begin(),
                               [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
                Runtime().ServiceOrDefault<CIntercomHost>().Get().ShowScreen(screen);
            }
        } else {
            if (view != nullptr) {
                view->ClearStatusLine(1);
                view->SetFlashing(0);
            }
            // Forgetting the line here makes the next notification search for ringing lines again;
            // this one returns without a search.
            m_pLine = nullptr;
        }
        return 1;
    }
    const CPhoneLine* ringing =
        Runtime().Part<CPhoneLineManager>().Lines().FindRingingLine(LineGroup(m_pFunctionData));
    if (view != nullptr) {
        if (ringing != nullptr) {
            view->SetStatusLine(1, ringing->GetName(), KeyColour::White, KeyColour::Navy);
            view->SetFlashing(1);
        } else {
            view->ClearStatusLine(1);
            view->SetFlashing(0);
        }
    }
    return 1;
}
