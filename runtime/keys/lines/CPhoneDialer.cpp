/*
 * Dials on the line this position has online and keeps the digits for display and redial. A whole
 * number or a single digit goes into the dial buffer first, the display is notified, and then the
 * line's card gets the command. KeepForRedial moves the dialled number over when the lines are
 * released, and Redial sends it through DialNumber again. In Demo Mode a timer stands in for the
 * card and reports the end of dialing.
 */
#include "runtime/keys/lines/CPhoneDialer.h"

#include <cstring>
#include <span>
#include <string>

#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "model/OperatorMessageIds.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/keys/lines/PhoneCommands.h"

using namespace PhoneCommands;

CPhoneDialer::CPhoneDialer(CPhoneLineManager& parts) : m_parts(parts) {
    m_demoDialTimer.SetCallback([this](intptr_t) { OnDemoDialEnd(); }, 0);
}

CPhoneDialer::~CPhoneDialer() {
    // The timer's callback holds this object, so it must not fire once the dialer is going away.
    m_demoDialTimer.Stop();
}

void CPhoneDialer::Reset() {
    m_demoDialTimer.Stop();
    ClearBuffers();
}

void CPhoneDialer::ClearBuffers() {
    m_dialBuffer.fill('\0');
    m_redialBuffer.fill('\0');
}

// The copy is unconditional: with an empty dial buffer, Redial has no number afterwards.
void CPhoneDialer::KeepForRedial() {
    m_redialBuffer = m_dialBuffer;
    m_dialBuffer.fill('\0');
}

void CPhoneDialer::DialNumber(std::string_view number) {
    CPhoneLines& lines = m_parts.Lines();
    if (lines.GetLinesOnline() <= 0) {
        return;
    }
    m_dialBuffer.fill('\0');
    // At most 127 characters are copied, so the last place keeps its zero. The number must not be
    // a view of the dial buffer, which has just been cleared.
    std::copy_n(number.begin(), std::min(number.size(), kDialBufferSize - 1), m_dialBuffer.begin());
    NotifyHandlers(FunctionTypeId::PhoneDisplay, 0, 0, &m_parts);
    CPhoneLine* line = lines.FindOwnLineOnline();
    if (line == nullptr) {
        return;
    }
    if (IsDemoMode()) {
        NotifyHandlers(FunctionTypeId::PhoneCell, PhoneEvent::DialStart, line->GetLineAddress(), &m_parts);
        // Kept so that the end event names the same line as the start event, even if another line
        // is online by then.
        m_demoDialLine = line->GetLineAddress();
        // The user interface stays alive while the card would dial: the end
        // comes from the timer, never from a wait inside this call.
        m_demoDialTimer.Start(kDemoDialSeconds, true);
        return;
    }
    // The line index, then the number cut to 31 characters and ended by a
    // zero.
    CCardPacket dial = OwnCardPacket(LineCardIndex(*line), CPhoneLineManager::kOpPhone,
                                     CPhoneLineManager::kPhoneDialNumber, 1 + kDialCommandChars + 1);
    dial.PutByte(0, static_cast<uint8_t>(line->GetLineIndex()));
    // Only the command is cut: of a 40-digit number the card gets 31 digits, while the dial buffer
    // holds all 40.
    const std::string_view digits = number.substr(0, kDialCommandChars);
    dial.PutBytes(1, std::span(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()));
    Send(dial);
}

void CPhoneDialer::OnDemoDialEnd() {
    // Cleared before the notification, so that handlers of the end event no longer see a dialing
    // in progress.
    ThePositionState().m_nDialInProgress.store(0);
    NotifyHandlers(FunctionTypeId::PhoneCell, PhoneEvent::DialEnd, m_demoDialLine, &m_parts);
}

void CPhoneDialer::DialDigit(char digit) {
    CPhoneLines& lines = m_parts.Lines();
    if (lines.GetLinesOnline() <= 0) {
        return;
    }
    const size_t length = GetDialBuffer().size();
    // One place stays free for the ending zero: at length 126 the digit goes to place 126 and the
    // zero to 127; at 127 the digit is refused.
    if (length >= kDialBufferSize - 1) {
        ShowOperatorMessage(OperatorMessageId::TooManyDigits);
        return;
    }
    m_dialBuffer[length] = digit;
    m_dialBuffer[length + 1] = '\0';
    NotifyHandlers(FunctionTypeId::PhoneDisplay, 1, static_cast<uint8_t>(digit), &m_parts);
    if (CPhoneLine* line = lines.FindOwnLineOnline()) {
        SendLineCommand(*line, CPhoneLineManager::kPhoneDialDigit,
                        {static_cast<uint8_t>(line->GetLineIndex()), static_cast<uint8_t>(digit), 1});
    }
}

void CPhoneDialer::Redial() {
    const std::string_view redial = GetRedialBuffer();
    if (redial.empty()) {
        ShowOperatorMessage(OperatorMessageId::NoNumberDialed);
        return;
    }
    // The view points into the redial buffer; the copy keeps the number intact should that buffer
    // change while DialNumber notifies the handlers.
    const std::string number(redial);
    DialNumber(number);
}

std::string_view CPhoneDialer::GetDialBuffer() const {
    return {m_dialBuffer.data(), strnlen(m_dialBuffer.data(), m_dialBuffer.size())};
}

std::string_view CPhoneDialer::GetRedialBuffer() const {
    return {m_redialBuffer.data(), strnlen(m_redialBuffer.data(), m_redialBuffer.size())};
}
