/*
 * Starts and ends a barge-in on a line, in one of two ways chosen by the line name in the function
 * data. With a real name, the press of this key starts the barge-in and its release ends it. With
 * the Phone Cell name, OnKey only begins a mode, and the next key pressed reaches OnOtherKey,
 * which ends the mode and acts on that key's line. Both ways pass CanBargeIn and share the line
 * manager's single active barge-in.
 */
#include "runtime/keys/e911/CE911BargeInHndlr.h"
#include "runtime/core/app/CPositionRuntime.h"

#include "model/FunctionTypeIds.h"
#include "model/OperatorMessageIds.h"
#include "model/functions/CE911BargeIn.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

IMPLEMENT_SERIAL_CLASS(CE911BargeInHndlr, CKeyPressHndlr, 0)

namespace {

const CE911BargeIn* BargeInData(const CData* data) {
    return dynamic_cast<const CE911BargeIn*>(data);
}

}  // namespace

bool CE911BargeInHndlr::UsesPhoneCell() const {
    const CE911BargeIn* data = BargeInData(m_pFunctionData);
    return data != nullptr && data->m_strLineName == kE911BargeInPhoneCell;
}

int CE911BargeInHndlr::IsSilent() const {
    const CE911BargeIn* data = BargeInData(m_pFunctionData);
    return data != nullptr && data->m_bSilent != 0 ? 1 : 0;
}

int CE911BargeInHndlr::CanPress(int& event) {
    if (BargeInData(m_pFunctionData) == nullptr) {
        return 0;
    }
    // Only the press is tested. The release must get through to OnKey, which ends the barge-in
    // there.
    if (event == 1 && Runtime().Part<CPhoneLineManager>().Lines().FindOwnLineOnline() != nullptr) {
        ShowOperatorMessage(OperatorMessageId::BargeInPhoneOnLine);
        return 0;
    }
    return 1;
}

int CE911BargeInHndlr::CanBargeIn(CPhoneLine* line) {
    const CPhoneLineManager& manager = Runtime().Part<CPhoneLineManager>();
    // The first reason that applies is the one shown. The null test has to stay first because the
    // later tests read the line.
    int refusal = 0;
    if (line == nullptr) {
        refusal = OperatorMessageId::LineMissing;
    } else if (manager.BargeIn().HasActiveLine()) {
        refusal = OperatorMessageId::AlreadyBargedIn;
    } else if (manager.Conference().IsConferenceActive()) {
        refusal = OperatorMessageId::BargeInConferenced;
    } else if (line->IsBargeInEnabled() == 0) {
        refusal = OperatorMessageId::BargeInDisabled;
    } else if (line->GetLineState() != CPhoneLineManager::kLineOnLine) {
        refusal = OperatorMessageId::LineNotOnLine;
    }
    if (refusal != 0) {
        ShowOperatorMessage(refusal);
        return 0;
    }
    return 1;
}

int CE911BargeInHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    const CE911BargeIn* data = BargeInData(m_pFunctionData);
    if (data == nullptr) {
        return 1;
    }
    if (UsesPhoneCell()) {
        BeginChannelKeyMode(kFunctionType, event);
        return 1;
    }
    CPhoneLineManager& manager = Runtime().Part<CPhoneLineManager>();
    CPhoneLine* line = TheCardTable().FindLineByName(data->m_strLineName);
    if (event == 1) {
        // The line may be null here; CanBargeIn then shows the missing line message and refuses.
        if (CanBargeIn(line) != 0) {
            manager.BargeIn().SetActiveLine(line, IsSilent());
        }
    } else if (event == 0 && manager.BargeIn().IsActiveLine(line)) {
        // Only the barge-in this key made ends with its release: a press
        // refused because another barge-in runs leaves that one alone.
        manager.BargeIn().ReleaseActiveLine();
    }
    return 1;
}

int CE911BargeInHndlr::OnOtherKey(CRtFunction* other, int event, CCanvas* dc, int value) {
    if (event == 3 || other == nullptr || other == m_pRtFunction) {
        return CKeyPressHndlr::OnOtherKey(other, event, dc, value);
    }
    // The mode ends before the other key is looked at, so a key of another type also cancels the
    // wait. The 0 returned for it leaves that key to do its own work.
    EndMode(kFunctionType, 0, nullptr);
    SetKeyState(0, dc, 1);
    m_nOn = 0;
    if (FunctionTypeOf(other) != FunctionTypeId::PhoneCell) {
        return 0;
    }
    CPhoneLineManager& manager = Runtime().Part<CPhoneLineManager>();
    CPhoneLine* line = PhoneKeys::FindKeyLine(other);
    // This test comes before CanBargeIn, which would refuse the line as already barged in on, and
    // the second press could then not end the barge-in.
    if (line != nullptr && manager.BargeIn().IsActiveLine(line)) {
        manager.BargeIn().ReleaseActiveLine();
    } else if (CanBargeIn(line) != 0) {
        manager.BargeIn().SetActiveLine(line, IsSilent());
    }
    // The Phone Cell key named the line: it does not act on it itself.
    return 1;
}
