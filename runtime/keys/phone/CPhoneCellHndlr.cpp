/*
 * Shows one phone line on a key and takes that line when the key is let go. ResolveLine binds the
 * key to its line, and the other methods work through m_pLine, which is null when no line was
 * found. OnNotify turns line events into two status lines: the first shows the call state, the
 * second a patch or a conference. m_ringTimer flashes the first while the line rings. Some events
 * also change shared state: the line itself, the line manager and m_nDialInProgress.
 */
#include "runtime/keys/phone/CPhoneCellHndlr.h"
#include "runtime/core/app/CPositionRuntime.h"

#include <cstdio>

#include "model/OperatorMessageIds.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/KeyColours.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

IMPLEMENT_SERIAL_CLASS(CPhoneCellHndlr, CKeyPressHndlr, 0)

using namespace PhoneKeys;

namespace {

// These values are compared with the event argument of OnNotify, so they must agree with what the
// senders use. Line events without a case there return 0.
enum CellEvent {
    kResolve = 0,
    kRefreshCard = 1,
    kOnLine = 2,
    kIdle = 3,
    kHold = 4,
    kBusy = 5,
    kRingStart = 6,
    kDialStart = 8,
    kDialEnd = 9,
    kCardFailed = 10,
    kPatchChanged = 11,
    kConferenceChanged = 12,
    kBargeInBegan = 28,
    kBargeInEnded = 29,
};

bool IsRunning(const CPositionState& state) {
    return state.GetState() == PS_RUNNING;
}

// A result of 0 means that the line is in no conference; otherwise it is the letter to compare
// with OwnLetter.
uint8_t ConferenceLetter(const CPhoneLine& line) {
    uint8_t letter = 0;
    line.GetConferenced(letter);
    return letter;
}

uint8_t OwnLetter(CPositionRuntime& runtime) {
    return static_cast<uint8_t>(runtime.Part<CPhoneLineManager>().Lines().GetPositionLetter());
}

}  // namespace

CPhoneCellHndlr::CPhoneCellHndlr() {
    m_ringTimer.SetCallback([this](intptr_t) { OnRingFlashTick(); }, 0);
}

CPhoneCellHndlr::~CPhoneCellHndlr() {
    m_ringTimer.Stop();
}

void CPhoneCellHndlr::ShowLine1(const char* text, uint32_t textColour, uint32_t backColour) {
    if (CKeyView* view = GetKeyView()) {
        view->SetStatusLine(1, text, textColour, backColour);
    }
}

void CPhoneCellHndlr::ShowLine2(const char* text, uint32_t textColour, uint32_t backColour) {
    if (CKeyView* view = GetKeyView()) {
        view->SetStatusLine(2, text, textColour, backColour);
    }
}

void CPhoneCellHndlr::ClearLine(int n) {
    if (CKeyView* view = GetKeyView()) {
        view->ClearStatusLine(n);
    }
}

void CPhoneCellHndlr::InitHandler() {
    ResolveLine();
}

void CPhoneCellHndlr::ResolveLine() {
    m_pLine = FindKeyLine(GetKeyView());
    // Keeps the address the line had when it was bound. OnNotify accepts this address as well as
    // the line's present one.
    m_wLineKey = m_pLine != nullptr ? m_pLine->GetLineAddress() : 0;
    ClearLine(1);
    ClearLine(2);
    if (m_pLine != nullptr && m_pLine->IsCardOffline() != 0) {
        ShowLine1("Fail", KeyColour::Green, KeyColour::Red);
    }
    // A flash still running belongs to the earlier binding and must not draw on the newly bound
    // line.
    m_ringTimer.Stop();
    m_nRingFlash = 0;
}

int CPhoneCellHndlr::CanPress(int& event) {
    if (event != 1) {
        return 1;
    }
    int refusal = 0;
    // An offline card refuses the press only in a running position; a missing line refuses it in
    // every state.
    if (m_pLine == nullptr || (m_pLine->IsCardOffline() != 0 && IsRunning(Runtime().PositionState()))) {
        refusal = OperatorMessageId::PhoneCardFailed;
    } else if (m_pLine->GetLineState() == CPhoneLineManager::kLineOnLine) {
        refusal = m_pLine->GetOwnerPosition() == Runtime().PositionState().GetOwnAddress()
                      ? OperatorMessageId::CurrentlyOnLine
                      : OperatorMessageId::LineInUseElsewhere;
    } else if (m_pLine->GetLineState() == CPhoneLineManager::kLineOnHold) {
        // A held line may be taken when it is in no conference or in this position's own. With own
        // letter 'A', a line marked 'B' is refused, while 'A' or 0 passes.
        const uint8_t letter = ConferenceLetter(*m_pLine);
        if (letter != 0 && letter != OwnLetter(Runtime())) {
            refusal = OperatorMessageId::ConferencedElsewhere;
        }
    }
    if (refusal != 0) {
        ShowOperatorMessage(refusal);
        return 0;
    }
    return 1;
}

int CPhoneCellHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    // The line is taken when the key is let go, not when it goes down.
    if (event != 0 || m_pLine == nullptr) {
        return 1;
    }
    // The state is read again because it may have changed since CanPress allowed the press. A line
    // that is neither idle nor on hold by now is left alone.
    const uint8_t state = m_pLine->GetLineState();
    if (state == CPhoneLineManager::kLineIdle || state == CPhoneLineManager::kLineOnHold) {
        Runtime().Part<CPhoneLineManager>().Lines().AnswerLine(m_pLine);
    }
    return 1;
}

bool CPhoneCellHndlr::ShowPatch() {
    uint8_t patch = 0;
    uint16_t channel = 0;
    m_pLine->GetPatch(patch, channel);
    if (patch == 0) {
        return false;
    }
    // The patch number is one byte, so the longest text, "Ptch 255", takes 9 characters with its
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "Ptch %d", patch);
    ShowLine2(text, KeyColour::Black, KeyColour::Cyan);
    return true;
}

bool CPhoneCellHndlr::ShowPatchAndConference() {
    ShowPatch();
    const uint8_t letter = ConferenceLetter(*m_pLine);
    if (letter == 0) {
        return false;
    }
    if (letter == OwnLetter(Runtime())) {
        ShowLine2("Conf", KeyColour::White, KeyColour::Red);
        return false;
    }
    ShowLine2("BsyConf", KeyColour::White, KeyColour::Red);
    ShowLine1("Busy", KeyColour::White, KeyColour::Navy);
    return true;
}

void CPhoneCellHndlr::RefreshStatus() {
    ClearLine(1);
    ClearLine(2);
    if (m_pLine == nullptr) {
        return;
    }
    if (m_pLine->IsCardOffline() != 0) {
        ShowLine1("Fail", KeyColour::Green, KeyColour::Red);
        return;
    }
    if (ShowPatchAndConference()) {
        return;
    }
    const uint8_t state = m_pLine->GetLineState();
    if (state == CPhoneLineManager::kLineOnLine) {
        // Ownership is compared only in a running position; in other states a line on line always
        // counts as this position's.
        if (!IsRunning(Runtime().PositionState()) ||
            m_pLine->GetOwnerPosition() == Runtime().PositionState().GetOwnAddress()) {
            ShowLine1("On Line", KeyColour::White, KeyColour::Red);
        } else {
            ShowLine1("Busy", KeyColour::White, KeyColour::Navy);
        }
    } else if (state == CPhoneLineManager::kLineOnHold) {
        ShowLine1("Hold", KeyColour::White, KeyColour::Navy);
    }
}

void CPhoneCellHndlr::StartRingFlash() {
    m_nRingFlash = 1;
    // From phase 0 the first tick flips to 1 and draws yellow on black, the second returns to 0
    // and draws black on yellow. Nothing is drawn before the first tick.
    m_nFlashPhase = 0;
    m_ringTimer.Start(kRingFlashSeconds, false);
}

void CPhoneCellHndlr::StopRingFlash() {
    if (m_nRingFlash == 0 || (m_pLine != nullptr && m_pLine->IsRinging() != 0)) {
        return;
    }
    m_ringTimer.Stop();
    m_nRingFlash = 0;
    ClearLine(1);
}

void CPhoneCellHndlr::OnRingFlashTick() {
    // Ends the flash even if no event announced the end of the ringing, and redraws the line's
    // real state over the "Call" text.
    if (m_pLine == nullptr || m_pLine->IsRinging() == 0) {
        m_ringTimer.Stop();
        m_nRingFlash = 0;
        RefreshStatus();
        return;
    }
    m_nFlashPhase ^= 1;
    if (m_nFlashPhase != 0) {
        ShowLine1("Call", KeyColour::Yellow, KeyColour::Black);
    } else {
        ShowLine1("Call", KeyColour::Black, KeyColour::Yellow);
    }
}

int CPhoneCellHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    if (functionType != kFunctionType) {
        return CKeyPressHndlr::OnNotify(functionType, event, value, source);
    }
    // Handled before the null test, because a key without a line can get one only through this
    // event or InitHandler.
    if (event == kResolve) {
        ResolveLine();
        return 1;
    }
    if (m_pLine == nullptr) {
        return 0;
    }
    // Here the value is a card index, not a line address, so this case has to come before the
    // address test below.
    if (event == kRefreshCard) {
        if (value == m_pLine->GetCardIndex()) {
            RefreshStatus();
        }
        return 1;
    }
    if (value != m_wLineKey && value != m_pLine->GetLineAddress()) {
        return 0;
    }
    CPhoneLineManager& manager = Runtime().Part<CPhoneLineManager>();
    switch (event) {
        case kOnLine:
            StopRingFlash();
            ShowLine1("On Line", KeyColour::White, KeyColour::Red);
            manager.Lines().OnLineTaken(m_pLine->GetName());
            break;
        case kIdle:
            StopRingFlash();
            manager.Lines().OnLineIdle(m_pLine->GetName());
            ClearLine(1);
            // Conference and patch end with the call; resetting them on the line keeps a later
            // RefreshStatus from showing them again.
            m_pLine->SetConferenced(0);
            m_pLine->SetPatch(0, 0);
            ClearLine(2);
            break;
        case kHold:
            ShowLine1("Hold", KeyColour::White, KeyColour::Navy);
            break;
        case kBusy:
            ShowLine1("Busy", KeyColour::White, KeyColour::Navy);
            break;
        case kRingStart:
            StartRingFlash();
            break;
        case kDialStart:
            ShowLine1("Dialing", KeyColour::White, KeyColour::Red);
            break;
        case kDialEnd:
            // Ends the block that CPhoneBookDisplayHndlr sets when it dials on a line; until then
            // a further dial is refused as already in progress.
            Runtime().PositionState().m_nDialInProgress.store(0);
            RefreshStatus();
            break;
        case kCardFailed:
            StopRingFlash();
            // The line is put back to idle without patch or conference, so RefreshStatus shows
            // nothing of the old call once the card is no longer offline.
            m_pLine->SetLineState(CPhoneLineManager::kLineIdle);
            m_pLine->SetPatch(0, 0);
            m_pLine->SetConferenced(0);
            ClearLine(2);
            ShowLine1("Fail", KeyColour::Green, KeyColour::Red);
            break;
        case kPatchChanged:
            if (!ShowPatch()) {
                ClearLine(2);
            }
            break;
        case kConferenceChanged: {
            const uint8_t letter = ConferenceLetter(*m_pLine);
            if (letter == 0) {
                ClearLine(2);
            } else if (letter == OwnLetter(Runtime())) {
                ShowLine2("Conf", KeyColour::White, KeyColour::Red);
                manager.Conference().AddConferenceLine(m_pLine);
            } else {
                ShowLine2("BsyConf", KeyColour::White, KeyColour::Red);
                ShowLine1("Busy", KeyColour::White, KeyColour::Navy);
            }
            break;
        }
        case kBargeInBegan:
            ShowLine1("BargeIn", KeyColour::White, KeyColour::Red);
            break;
        case kBargeInEnded:
            ClearLine(1);
            if (m_pLine->GetLineState() == CPhoneLineManager::kLineOnHold) {
                ShowLine1("Hold", KeyColour::White, KeyColour::Navy);
            } else if (m_pLine->GetLineState() == CPhoneLineManager::kLineOnLine &&
                       m_pLine->GetOwnerPosition() != Runtime().PositionState().GetOwnAddress()) {
                ShowLine1("Busy", KeyColour::White, KeyColour::Navy);
            }
            break;
        default:
            return 0;
    }
    return 1;
}
