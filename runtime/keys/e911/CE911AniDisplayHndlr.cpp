/*
 * Shows the caller's number when a line goes on line and keeps it in two fixed text buffers, from
 * which later ALI requests and ring backs take the number. Work arrives through OnNotify, which
 * handles events that name a line first and then events that name a group. ShowLine fills the
 * buffers, lights the key and starts the blink timer when the line's ANI flag is set. StopBlinking
 * ends the blink but leaves the key's state to its caller. The texts outlast the call, so the
 * operator can still act on them after the line goes idle.
 */
#include "runtime/keys/e911/CE911AniDisplayHndlr.h"
#include "runtime/core/app/CPositionRuntime.h"

#include <algorithm>
#include <optional>
#include <string>

#include "model/HandlerEvents.h"
#include "model/OperatorMessageIds.h"
#include "model/functions/CE911CallRingBack.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/CKeyView.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/e911/E911KeyGroups.h"
#include "runtime/keys/lines/AliNumbers.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/lines/PhoneCommands.h"
#include "runtime/keys/phone/CTextDisplayView.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

IMPLEMENT_SERIAL_CLASS(CE911AniDisplayHndlr, CKeyPressHndlr, 0)

CE911AniDisplayHndlr::CE911AniDisplayHndlr() {
    // The callback captures this, so the timer must be stopped before the handler goes away; the
    // destructor does that.
    m_blinkTimer.SetCallback([this](intptr_t) { OnBlinkTick(); }, 0);
}

CE911AniDisplayHndlr::~CE911AniDisplayHndlr() {
    m_blinkTimer.Stop();
}

int CE911AniDisplayHndlr::GetGroup() const {
    return E911Keys::GroupOf(m_pFunctionData);
}

void CE911AniDisplayHndlr::InitHandler() {
    m_blinkTimer.Stop();
    m_nBlinkPhase = 0;
    m_nAniFlag = 0;
    // 0xFFFF means that no line is shown yet.
    m_wShownLine = 0xFFFF;
    m_aniText.fill('\0');
    m_secondText.fill('\0');
    m_ringBack.Forget();
}

int CE911AniDisplayHndlr::CanPress(int& /*event*/) {
    if (PhoneCommands::IsDemoMode()) {
        if (auto* view = dynamic_cast<CTextDisplayView*>(GetKeyView())) {
            // The sample numbers go to the view alone. The text buffers stay as they were, so a
            // refresh or ring back does not use the samples.
            view->SetTexts(kDemoAni, kDemoSecond);
        }
        SetKeyState(1, nullptr, 1);
    }
    return 1;
}

int CE911AniDisplayHndlr::OnKey(CKeyView* /*view*/, int /*event*/, CCanvas* /*dc*/, int /*viewResult*/) {
    return 1;
}

int CE911AniDisplayHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) {
    if (functionType != kFunctionType) {
        return 0;
    }
    switch (event) {
        case PhoneEvent::LineStatus:
            // The lambda reads the buffer when it is called, so the ring back gets the number
            // shown at that moment.
            m_ringBack.OnLineStatus(Runtime().Part<CPhoneLineManager>(), static_cast<uint16_t>(value),
                                    [this] { return std::optional<std::string>(m_aniText.data()); });
            return 1;
        case PhoneEvent::LineOnline:
            if (CPhoneLine* line = TheCardTable().FindLineByKey(static_cast<uint16_t>(value))) {
                ShowLine(*line);
            }
            return 1;
        case PhoneEvent::LineIdle:
        case PhoneEvent::LineHold:
            // Only the line whose number is shown turns the key off; another line going idle or on
            // hold changes nothing.
            if (value == m_wShownLine) {
                StopBlinking();
                SetKeyState(0, nullptr, 1);
            }
            return 1;
        default:
            break;
    }
    // The events above carry a line key as value. Testing the group before them would drop each
    // line whose key differs from the group number.
    if (value != GetGroup()) {
        return 0;
    }
    switch (event) {
        case PhoneEvent::Clear:
            if (auto* view = dynamic_cast<CTextDisplayView*>(GetKeyView())) {
                view->Clear();
            }
            StopBlinking();
            SetKeyState(0, nullptr, 1);
            return 1;
        case PhoneEvent::Refresh:
            RequestAli();
            return 1;
        case PhoneEvent::RingBack:
            StartRingBack(static_cast<const CE911CallRingBack*>(source));
            return 1;
        default:
            return 0;
    }
}

void CE911AniDisplayHndlr::ShowLine(CPhoneLine& line) {
    m_wShownLine = line.GetLineAddress();
    // The texts are read into locals first, so a line without a caller number returns below with
    // the kept texts untouched.
    std::array<char, kNumberSize> number{};
    std::array<char, kNumberSize> second{};
    const bool e911 = line.IsQtiLine();
    if (e911) {
        m_nAniFlag = line.GetAniNumber(number, second);
    } else {
        line.GetCallerNumber(number);
        if (number[0] == '\0') {
            return;
        }
        line.GetCallerName(second);
        m_nAniFlag = 0;
    }
    m_aniText = number;
    m_secondText = second;
    if (e911) {
        E911Keys::NotifyCallerNumber(GetGroup(), m_aniText.data());
    }
    if (auto* view = dynamic_cast<CTextDisplayView*>(GetKeyView())) {
        // The second text is a phone number on an E911 line but the caller's name on others, and a
        // name must not go through number formatting.
        const std::string secondShown = e911 ? FormatPhoneNumber(m_secondText.data()) : m_secondText.data();
        view->SetTexts(FormatPhoneNumber(m_aniText.data()), secondShown);
    }
    // Phase 1 matches the lit key set next, so the first tick, half a second later, flips it to 0
    // and the one after that back to 1.
    m_nBlinkPhase = 1;
    SetKeyState(1, nullptr, 1);
    if (m_nAniFlag != 0) {
        m_blinkTimer.Start(kBlinkSeconds, false);
    } else {
        m_blinkTimer.Stop();
    }
}

void CE911AniDisplayHndlr::StopBlinking() {
    m_blinkTimer.Stop();
    m_nBlinkPhase = 0;
}

void CE911AniDisplayHndlr::OnBlinkTick() {
    m_nBlinkPhase ^= 1;
    SetKeyState(m_nBlinkPhase, nullptr, 1);
}

void CE911AniDisplayHndlr::RequestAli() {
    const std::string ani = m_aniText.data();
    if (ani.empty() || !IsValidAniForAli(ani)) {
        ShowOperatorMessage(OperatorMessageId::NoValidAni);
        return;
    }
    const int group = GetGroup();
    // The request is registered with the position before it is sent. When sending fails it is
    // cancelled, so the position does not go on waiting for a record.
    if (Runtime().PositionState().StartAliRequest(group, ani) == 0) {
        return;
    }
    if (!Runtime().Part<CPhoneLineManager>().AliControllers().RequestAliData(ani)) {
        Runtime().PositionState().CancelAliRequest();
    }
    E911Keys::NotifyCallerNumber(group, m_aniText.data());
}

void CE911AniDisplayHndlr::StartRingBack(const CE911CallRingBack* data) {
    if (m_aniText[0] == '\0') {
        ShowOperatorMessage(OperatorMessageId::NoNumberToDial);
        return;
    }
    if (data != nullptr) {
        m_ringBack.Start(Runtime().Part<CPhoneLineManager>(), *data);
    }
}
