#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/core/threads/CTimedObj.h"

class CPhoneLineManager;

// The dialing on this position's line: the dial and redial buffers, the
// number and the digits sent to the line's card, and in Demo Mode the
// played dialing. Part of the telephone line controller; main thread only.
class CPhoneDialer {
public:
    // The dial buffer holds at most 127 digits; a number goes to the card
    // cut to 31 characters.
    static constexpr size_t kDialBufferSize = 128;
    static constexpr size_t kDialCommandChars = 31;
    // How long Demo Mode plays the dialing of a number.
    static constexpr float kDemoDialSeconds = 2.0F;

    explicit CPhoneDialer(CPhoneLineManager& parts);
    ~CPhoneDialer();
    CPhoneDialer(const CPhoneDialer&) = delete;
    CPhoneDialer& operator=(const CPhoneDialer&) = delete;

    void DialNumber(std::string_view number);
    void DialDigit(char digit);
    void Redial();
    std::string_view GetDialBuffer() const;
    std::string_view GetRedialBuffer() const;
    void ClearDialBuffer() { m_dialBuffer.fill('\0'); }
    // Both buffers empty.
    void ClearBuffers();
    // The dialled number becomes the one Redial dials; the dial buffer
    // empties.
    void KeepForRedial();
    // Empty buffers and no dialing played.
    void Reset();

private:
    void OnDemoDialEnd();

    CPhoneLineManager& m_parts;
    std::array<char, kDialBufferSize> m_dialBuffer{};
    std::array<char, kDialBufferSize> m_redialBuffer{};
    // The line whose dialing Demo Mode plays.
    uint16_t m_demoDialLine = 0;
    // Demo Mode's dialing wait: a timer of the dialer's own, stopped when
    // the dialer is reset or goes.
    CTimedObj m_demoDialTimer;
};
