#pragma once

#include <cstdint>
#include <string_view>

class CPhoneLine;
class CPhoneLineManager;

// What the telephone status handlers ask of the program around them: the
// local control socket's ringing event, the network server's line status
// and the ALI controller switch. Every call goes nowhere until the program
// overrides it. Main thread only.
class CPhoneStatusHost {
public:
    virtual ~CPhoneStatusHost() = default;
    // The local control event of a ringing line.
    virtual void SendLineRinging(std::string_view /*line*/) {}
    // The line of the key sends its state to the network server.
    virtual void SendLineStatusToServer(uint16_t /*lineKey*/) {}
    // The ALI controller moves away from the QTI card at the index.
    virtual void SwitchAliController(uint16_t /*cardIndex*/) {}
};

// The main frame's handlers of the telephone notifications of the status
// thread: rings, dialing, flash, conference mode, a failed line card and
// the TDD mode of a line. The parameter carries the line key (line index ×
// 256 + card index) in its low word, the state in byte 2 and a position or
// letter in byte 3. The telephone keys are told by function type. Main
// thread only.
class CPhoneStatusHandlers {
public:
    // Line values of the telephone notifications.
    static constexpr int kValueCardFailed = 10;
    static constexpr int kValueConference = 12;

    CPhoneStatusHandlers(CPhoneStatusHost& parts, CPhoneLineManager& manager);

    // 32883 ring, 32885 dialing and 32886 flash status; other ids nothing.
    void OnPhoneStatus(uint32_t id, intptr_t param);
    // 32887: a line's or a channel's conference mode.
    void OnSetPhoneConferenceMode(intptr_t param);
    // 32892: the lines of a failed line card.
    void OnQplFailure(intptr_t param);
    // 32920 / 32921: the TDD mode of an E911 line detected / set.
    void OnTddModeDetected(intptr_t param);
    void OnTddModeSet(intptr_t param);

private:
    void OnRingStatus(CPhoneLine& line, uint16_t key, int state);

    CPhoneStatusHost& m_parts;
    CPhoneLineManager& m_manager;
};
