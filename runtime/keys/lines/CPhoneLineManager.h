#pragma once

#include <cstdint>

#include "model/CardOpcodes.h"
#include "model/FunctionTypeIds.h"
#include "runtime/core/cards/CTelLineState.h"
#include "runtime/core/threads/CRuntimePart.h"
#include "runtime/keys/lines/CAliControllers.h"
#include "runtime/keys/lines/CPhoneBargeIn.h"
#include "runtime/keys/lines/CPhoneCallRecords.h"
#include "runtime/keys/lines/CPhoneConference.h"
#include "runtime/keys/lines/CPhoneDialer.h"
#include "runtime/keys/lines/CPhoneLines.h"
#include "runtime/keys/lines/CPhoneRinging.h"

class CPhoneLineHost;

// The single controller of this position's telephone lines. It is the one
// place that commands the telephone cards to take, release, hold and dial
// lines, to conference them with lines and radio channels and to barge in;
// it routes the line audio at the position (headset, default speaker,
// level), keeps the dial and redial buffers, the phone conference and the
// microphone mute toward the lines, and supervises ringing and the ring
// tone. The line states themselves live in the runtime card objects the
// lines forward to; the controller follows what the cards report.
//
// The controller is its parts, one for each concern: the lines, the
// dialing, the conference, the barge-in, the ringing, the call records and
// recordings, and the ALI controllers. They build their card commands as
// CCardPackets and hand them to the program's packet sender. In Demo Mode
// they send nothing and play the cards' part instead: they change the line
// states and send the notifications a card report would cause, with the
// controller as their source.
//
// The running position keeps one as its part
// (ThePositionRuntime().Part<CPhoneLineManager>()); a reset of the runtime
// resets it. Main thread only.
class CPhoneLineManager : public CRuntimePart {
public:
    // Line states as the cards report them.
    static constexpr uint8_t kLineIdle = CTelLineState::kIdle;
    static constexpr uint8_t kLineOnLine = CTelLineState::kOnLine;
    static constexpr uint8_t kLineOnHold = CTelLineState::kOnHold;

    // The phone command (opcode 94) and its sub-types.
    static constexpr uint8_t kOpPhone = CardOp::Phone;
    static constexpr uint8_t kPhoneTake = CardSub::Phone::Take;
    static constexpr uint8_t kPhoneReleaseOrHold = CardSub::Phone::ReleaseOrHold;
    static constexpr uint8_t kPhoneDialNumber = CardSub::Phone::DialNumber;
    static constexpr uint8_t kPhoneDialDigit = CardSub::Phone::DialDigit;
    static constexpr uint8_t kPhoneMicMute = CardSub::Phone::MicMute;
    static constexpr uint8_t kPhoneConference = CardSub::Phone::Conference;
    static constexpr uint8_t kPhoneConnect = CardSub::Phone::Connect;
    static constexpr uint8_t kPhoneHeadset = CardSub::Phone::Headset;

    // The telephone key's function type, as callers outside the family name it.
    static constexpr int kTypePhoneCell = FunctionTypeId::PhoneCell;

    CPhoneLineManager() = default;
    CPhoneLineManager(const CPhoneLineManager&) = delete;
    CPhoneLineManager& operator=(const CPhoneLineManager&) = delete;

    // The program parts the controller reports to (null: none).
    void SetServices(CPhoneLineHost* services) { m_pServices = services; }
    CPhoneLineHost* GetServices() const { return m_pServices; }

    // When the screens are first ready: the position letter, every line to
    // its default speaker at level 0, empty dial and redial buffers, no
    // barge-in, microphone not muted, no conference flag.
    void InitHandler();
    // When the screens are ready again (a re-initialisation): the position
    // letter is taken again and every line not on line here goes back to
    // its default speaker at level 0; calls, the conference, a barge-in,
    // the buffers and the microphone mute go on as they are.
    void ReinitHandler();
    // Back to how the controller was built: no conference, no lines on
    // line, no ring-muted group, nothing pending. The services stay.
    void Reset() override;

    CPhoneLines& Lines() { return m_lines; }
    const CPhoneLines& Lines() const { return m_lines; }
    CPhoneDialer& Dialer() { return m_dialer; }
    const CPhoneDialer& Dialer() const { return m_dialer; }
    CPhoneConference& Conference() { return m_conference; }
    const CPhoneConference& Conference() const { return m_conference; }
    CPhoneBargeIn& BargeIn() { return m_bargeIn; }
    const CPhoneBargeIn& BargeIn() const { return m_bargeIn; }
    CPhoneRinging& Ringing() { return m_ringing; }
    const CPhoneRinging& Ringing() const { return m_ringing; }
    CPhoneCallRecords& CallRecords() { return m_callRecords; }
    const CPhoneCallRecords& CallRecords() const { return m_callRecords; }
    CAliControllers& AliControllers() { return m_aliControllers; }
    const CAliControllers& AliControllers() const { return m_aliControllers; }

private:
    CPhoneLineHost* m_pServices = nullptr;  // not owned

    CPhoneLines m_lines{*this};
    CPhoneDialer m_dialer{*this};
    CPhoneConference m_conference{*this};
    CPhoneBargeIn m_bargeIn{*this};
    CPhoneRinging m_ringing{*this};
    CPhoneCallRecords m_callRecords{*this};
    CAliControllers m_aliControllers;
};
