#pragma once

#include <cstdint>
#include <functional>

#include "model/HandlerEvents.h"
#include "runtime/core/threads/CTimedObj.h"

class CFunctionHndlr;
class CPhoneLine;

// The seize, flash and dial sequence of the Speed Dial and Phone Book Dial
// keys: a line picked for the call is dialled once the card reports it on
// line here; a flashed line is dialled after the card's flash report and
// the line's delay after flash. The wait is the sequence's own timer, so a
// key that goes before it runs out never dials. Main thread only.
class CLineDialSequence {
public:
    // Line state change and flash report events of the keys' types.
    static constexpr int kEventLineState = PhoneEvent::LineStatus;

    // `dial` dials the key's number.
    explicit CLineDialSequence(std::function<void()> dial);
    ~CLineDialSequence();
    CLineDialSequence(const CLineDialSequence&) = delete;
    CLineDialSequence& operator=(const CLineDialSequence&) = delete;

    // No picked line, no flash pending, no wait.
    void Reset();
    void Pick(CPhoneLine* line) { m_pPicked = line; }
    CPhoneLine* GetPicked() const { return m_pPicked; }
    bool IsFlashPending() const { return m_nFlashPending != 0; }
    // Flashes the line (94/5 sent by the sender) and waits for the report.
    void Flash(CFunctionHndlr& sender, const CPhoneLine& line);
    // A notification of the key's type (value: the line key); 1 when it
    // was the sequence's.
    int OnNotify(CFunctionHndlr& sender, intptr_t event, intptr_t value, bool flashLine);

private:
    void DialNow();

    std::function<void()> m_dial;
    CPhoneLine* m_pPicked = nullptr;  // not owned
    int32_t m_nFlashPending = 0;
    CTimedObj m_delayTimer;
};
