/*
 * Notifications drive this key: each one for a line with a phone cell here may refresh the name
 * and count of held lines, which the next press relies on. OnKey answers the line by the displayed
 * name and sets a pending flag; the following notification for that line shows whether it came on
 * line here. While it stays on line, the display is frozen and a further press is refused.
 * FindHeldLine does the search and sets the count as a side effect.
 */
#include "runtime/keys/phone/CPhoneHoldPickupHndlr.h"
#include "runtime/core/app/CPositionRuntime.h"

#include <string>

#include "model/OperatorMessageIds.h"
#include "model/functions/OneFieldPhoneFunctions.h"
#include "platform/CTime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/KeyColours.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/lines/CLineCallFields.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

IMPLEMENT_SERIAL_CLASS(CPhoneHoldPickupHndlr, CKeyPressHndlr, 0)

using namespace PhoneKeys;

namespace {
constexpr int32_t kLocalPickup = 0;
}  // namespace

void CPhoneHoldPickupHndlr::InitHandler() {
    m_nHeldCount = 0;
    m_strName.clear();
    m_nPickedUp = 0;
    m_nPending = 0;
}

CPhoneLine* CPhoneHoldPickupHndlr::FindHeldLine() {
    const auto* data = dynamic_cast<const CPhoneHoldPickup*>(m_pFunctionData);
    // Function data of another type counts as pickup from anywhere.
    const bool localOnly = data != nullptr && data->m_nPickupKind == kLocalPickup;
    const uint16_t own = Runtime().PositionState().GetOwnAddress();
    CPhoneLine* chosen = nullptr;
    CTime chosenTime;
    m_nHeldCount = 0;
    for (const auto& [key, line] : TheCardTable().LinesByKey()) {
        CTime time;
        uint16_t position = 0;
        if (line == nullptr || line->GetHoldInfo(time, position) == 0) {
            continue;
        }
        if (localOnly && position != own) {
            continue;
        }
        // The backup partner of the line chosen so far is skipped, so that such a pair counts
        // once.
        if (chosen != nullptr && chosen->IsBackupPartnerLine(*line) != 0) {
            continue;
        }
        ++m_nHeldCount;
        // The earliest hold time wins, and a tie keeps the line found first. Holds at 10:05, 10:02
        // and 10:02 give a count of 3 and choose the second line.
        if (chosen == nullptr || time < chosenTime) {
            chosen = line;
            chosenTime = time;
        }
    }
    return chosen != nullptr ? chosen->GetActiveLine() : nullptr;
}

void CPhoneHoldPickupHndlr::RefreshDisplay() {
    // This must come before the count is used below, since the search sets m_nHeldCount.
    CPhoneLine* held = FindHeldLine();
    CKeyView* view = GetKeyView();
    if (view != nullptr) {
        view->ClearStatusLine(1);
        view->ClearStatusLine(2);
    }
    if (m_nHeldCount > 0 && held != nullptr) {
        // The name is cut to kMaxName characters, which is why OnNotify compares it as a prefix.
        // With no held line the old name stays, and CanPress refuses by the count instead.
        m_strName = held->GetName().substr(0, kMaxName);
        if (view != nullptr) {
            view->SetStatusLine(1, m_strName, KeyColour::White, KeyColour::Navy);
        }
    }
    if (view != nullptr) {
        view->SetStatusLine(2, std::to_string(m_nHeldCount), KeyColour::White, KeyColour::Navy);
    }
}

int CPhoneHoldPickupHndlr::CanPress(int& event) {
    if (event != 1) {
        return 1;
    }
    // A line already picked up is reported before an empty hold list.
    const int refusal = m_nPickedUp != 0 ? OperatorMessageId::ReleaseFirst
                                         : (m_nHeldCount == 0 ? OperatorMessageId::NoHeldLines : 0);
    if (refusal != 0) {
        ShowOperatorMessage(refusal);
        return 0;
    }
    return 1;
}

int CPhoneHoldPickupHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    if (event != 1) {
        return 1;
    }
    if (CPhoneLine* line = TheCardTable().FindLineByName(m_strName)) {
        // The flag is set before the answer is requested, so a notification arriving during that
        // call already finds it.
        m_nPending = 1;
        Runtime().Part<CPhoneLineManager>().Lines().AnswerLine(line);
    }
    return 1;
}

int CPhoneHoldPickupHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    if (functionType != kFunctionType) {
        return CKeyPressHndlr::OnNotify(functionType, event, value, source);
    }
    const CPhoneLine* line = TheCardTable().FindLineByKey(static_cast<uint16_t>(value));
    if (line == nullptr || !CLineCallFields::HasPhoneCellHere(*line)) {
        return 0;
    }
    // The first notification for the awaited line settles the press either way: on line here, the
    // name turns red and the count is cleared; otherwise the key falls back to the held lines.
    if (m_nPending != 0 && !m_strName.empty() && line->GetName().starts_with(m_strName)) {
        const bool taken = IsOwnLineOnline(*line);
        if (taken) {
            if (CKeyView* view = GetKeyView()) {
                view->SetStatusLine(1, m_strName, KeyColour::White, KeyColour::Red);
                view->ClearStatusLine(2);
            }
            m_nPickedUp = 1;
        }
        m_nPending = 0;
        if (taken) {
            return 1;
        }
    }
    // Notifications about other lines must not overwrite the picked-up name while its line is
    // still on line here.
    if (m_nPickedUp != 0) {
        const CPhoneLine* picked = TheCardTable().FindLineByName(m_strName);
        if (picked != nullptr && IsOwnLineOnline(*picked)) {
            return 1;
        }
    }
    m_nPickedUp = 0;
    RefreshDisplay();
    return 1;
}
