/*
 * Drives a call from line pick to dialling through card notifications: a picked line coming online
 * either dials at once or is flashed first, and the flash report then starts the delay timer or
 * dials directly.
 */
#include "runtime/keys/phone/CLineDialSequence.h"

#include <utility>

#include "model/HandlerEvents.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/phone/PhoneKeyRules.h"

CLineDialSequence::CLineDialSequence(std::function<void()> dial) : m_dial(std::move(dial)) {
    m_delayTimer.SetCallback([this](intptr_t) { DialNow(); }, 0);
}

CLineDialSequence::~CLineDialSequence() {
    m_delayTimer.Stop();
}

void CLineDialSequence::Reset() {
    m_delayTimer.Stop();
    m_pPicked = nullptr;
    m_nFlashPending = 0;
}

void CLineDialSequence::Flash(CFunctionHndlr& sender, const CPhoneLine& line) {
    PhoneKeys::SendLineFlash(sender, line);
    m_nFlashPending = 1;
}

void CLineDialSequence::DialNow() {
    // Resetting first means the dial callback finds no old pick or pending flash, and anything it
    // sets up is kept.
    Reset();
    m_dial();
}

int CLineDialSequence::OnNotify(CFunctionHndlr& sender, intptr_t event, intptr_t value, bool flashLine) {
    CPhoneLine* line = TheCardTable().FindLineByKey(static_cast<uint16_t>(value));
    if (line == nullptr) {
        return 0;
    }
    if (event == PhoneEvent::LineStatus && line == m_pPicked) {
        if (PhoneKeys::IsOwnLineOnline(*line)) {
            if (flashLine) {
                Flash(sender, *line);
                return 1;
            }
            // Here the pick is cleared only after dialling, so the callback can still read it.
            m_dial();
        }
        m_pPicked = nullptr;
        m_nFlashPending = 0;
        return 1;
    }
    // A repeated flash report cannot restart a wait that is already running.
    if (event == PhoneEvent::FlashDone && m_nFlashPending != 0 && !m_delayTimer.IsRegistered()) {
        const int32_t delay = line->GetDelayAfterFlash();
        if (delay > 0) {
            // The delay is in milliseconds and the timer takes seconds: 1500 becomes 1.5.
            m_delayTimer.Start(static_cast<float>(delay) / 1000.0F, true);
        } else {
            DialNow();
        }
        return 1;
    }
    return 0;
}
