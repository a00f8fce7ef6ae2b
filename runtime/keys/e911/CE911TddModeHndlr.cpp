/*
 * Switches a line's TDD modes by command and shows the result from the card's report. The shared
 * OnKey finds this position's line on line, lets the virtual ModeBytes fill in the code and
 * carry-over bytes, and sends them. Later a TddState notification names a line, and the virtual
 * StateFor turns that line's values into the key state. The derived keys supply these two methods,
 * and their CanPress overrides show an operator message when they refuse an event.
 */
#include "runtime/keys/e911/CE911TddModeHndlr.h"
#include "runtime/core/app/CPositionRuntime.h"

#include "model/CardOpcodes.h"
#include "model/HandlerEvents.h"
#include "model/OperatorMessageIds.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/keys/core/OperatorMessages.h"
#include "runtime/keys/lines/CPhoneLineManager.h"

IMPLEMENT_SERIAL_CLASS(CE911TddModeKeyHndlr, CKeyPressHndlr, 0)
IMPLEMENT_SERIAL_CLASS(CE911TddCarryOverHndlr, CKeyPressHndlr, 0)
IMPLEMENT_SERIAL_CLASS(CE911TddVcoHndlr, CKeyPressHndlr, 0)
IMPLEMENT_SERIAL_CLASS(CE911TddHcoHndlr, CKeyPressHndlr, 0)
IMPLEMENT_SERIAL_CLASS(CE911TddModeHndlr, CKeyPressHndlr, 0)
IMPLEMENT_SERIAL_CLASS(CE911TddBaudotAsciiHndlr, CKeyPressHndlr, 0)

namespace {

constexpr int kEventPress = 1;

// Shows the message and refuses the event.
int Refuse(int code) {
    ShowOperatorMessage(code);
    return 0;
}

}  // namespace

// --- the common part ---

int CE911TddModeKeyHndlr::OnKey(CKeyView* view, int event, CCanvas* dc, int viewResult) {
    CKeyPressHndlr::OnKey(view, event, dc, viewResult);
    // The line is looked up afresh because CanPress stores nothing; without a line on line no
    // command goes out.
    const CPhoneLine* line = Runtime().Part<CPhoneLineManager>().Lines().FindOwnLineOnline();
    if (line == nullptr) {
        return 1;
    }
    uint8_t code = 0;
    uint8_t carry = 0;
    // Both edges send a command: any nonzero event means on, and 0 means off. With GetTddMode() at
    // 1, a VCO press sends code 1 and carry 2, and its release sends code 1 and carry 0.
    ModeBytes(*line, event != 0, code, carry);
    // The final argument, 3, is the payload length and must match the bytes filled in below, all
    // of them before SendCommands.
    uint8_t* packet =
        NewPacketTo(line->GetCardIndex(), CPhoneLineManager::kOpPhone, CardSub::Phone::TddMode, 3);
    packet[CardPacket::kHeaderSize] = static_cast<uint8_t>(line->GetLineIndex());
    packet[CardPacket::kHeaderSize + 1] = code;
    packet[CardPacket::kHeaderSize + 2] = carry;
    SendCommands();
    return 1;
}

int CE911TddModeKeyHndlr::OnNotify(int functionType, intptr_t event, intptr_t value, const void* /*source*/) {
    // GetFunctionType() stands here instead of a constant because one body serves all the derived
    // keys, each with its own function type.
    if (functionType != GetFunctionType()) {
        return 0;
    }
    if (event == PhoneEvent::TddLineIdle) {
        SetKeyState(0, nullptr, 1);
        return 1;
    }
    if (event == PhoneEvent::TddState) {
        // The value is cut to the 16-bit line key. If no line has that key the state stays as it
        // was, yet the event still counts as handled.
        if (const CPhoneLine* line = TheCardTable().FindLineByKey(static_cast<uint16_t>(value))) {
            SetKeyState(StateFor(*line), nullptr, 1);
        }
        return 1;
    }
    return 0;
}

// The default repeats the line's current values, so a key that doesn't override it requests no
// change.
void CE911TddModeKeyHndlr::ModeBytes(const CPhoneLine& line, bool /*on*/, uint8_t& code,
                                     uint8_t& carry) const {
    code = static_cast<uint8_t>(line.GetTddMode());
    carry = static_cast<uint8_t>(line.GetTddCarryOver());
}

int CE911TddModeKeyHndlr::StateFor(const CPhoneLine& /*line*/) const {
    return 0;
}

// --- VCO and HCO ---

int CE911TddCarryOverHndlr::CanPress(int& event) {
    if (CKeyPressHndlr::CanPress(event) == 0) {
        return 0;
    }
    // Only a press is tested further; a release that the base accepts goes through, so the
    // carry-over can be switched off whatever the line's state.
    if (event != kEventPress) {
        return 1;
    }
    const CPhoneLine* line = Runtime().Part<CPhoneLineManager>().Lines().FindOwnLineOnline();
    if (line == nullptr) {
        return Refuse(OperatorMessageId::LineNotOnLine);
    }
    if (line->IsQtiLine() || line->IsTddDetected() != 0) {
        return 1;
    }
    return Refuse(OperatorMessageId::NotInTddMode);
}

void CE911TddCarryOverHndlr::ModeBytes(const CPhoneLine& line, bool on, uint8_t& code, uint8_t& carry) const {
    code = static_cast<uint8_t>(line.GetTddMode());
    // Only the carry-over byte is this key's own; the code byte repeats the line's mode so that
    // the command leaves it alone.
    carry = on ? OwnCarry() : kCarryNone;
}

// For the VCO key on a line with TDD detected, a reported carry of 1 (HCO) gives 0 and 2 gives 1,
// while 0 keeps the present key state. Without TDD the result is 0 whatever the carry.
int CE911TddCarryOverHndlr::StateFor(const CPhoneLine& line) const {
    if (line.IsTddDetected() == 0 || line.GetTddCarryOver() == OtherCarry()) {
        return 0;
    }
    // The key shows its own mode as the card reports it.
    return line.GetTddCarryOver() == OwnCarry() ? 1 : GetKeyState();
}

// --- TDD on or off ---

int CE911TddModeHndlr::CanPress(int& event) {
    if (CKeyPressHndlr::CanPress(event) == 0) {
        return 0;
    }
    const CPhoneLine* line = Runtime().Part<CPhoneLineManager>().Lines().FindOwnLineOnline();
    // A missing line refuses press and release alike, but IsQtiLine() is demanded only of a press.
    if (line == nullptr || (event == kEventPress && !line->IsQtiLine())) {
        return Refuse(OperatorMessageId::LineNotOnLine);
    }
    // A conference blocks the press only while TDD is not yet detected; a line already in TDD mode
    // passes.
    if (event == kEventPress && line->IsQtiLine() &&
        Runtime().Part<CPhoneLineManager>().Conference().IsConferenceActive() && line->IsTddDetected() == 0) {
        return Refuse(OperatorMessageId::TddWhileConferenced);
    }
    return 1;
}

void CE911TddModeHndlr::ModeBytes(const CPhoneLine& /*line*/, bool on, uint8_t& code, uint8_t& carry) const {
    code = on ? kCodeBaudot : kCodeOff;
    // Both directions clear the carry-over: a press sends 1 and 0, a release 0 and 0.
    carry = kCarryNone;
}

int CE911TddModeHndlr::StateFor(const CPhoneLine& line) const {
    return line.IsQtiLine() && line.IsTddDetected() != 0 ? 1 : 0;
}

// --- Baudot or ASCII ---

int CE911TddBaudotAsciiHndlr::CanPress(int& event) {
    if (CKeyPressHndlr::CanPress(event) == 0) {
        return 0;
    }
    const CPhoneLine* line = Runtime().Part<CPhoneLineManager>().Lines().FindOwnLineOnline();
    // The event is not tested here, so a release must meet the same conditions as a press. The
    // order of the checks picks the message: a conferenced line without TDD reports NotInTddMode.
    if (line == nullptr || !line->IsQtiLine()) {
        return Refuse(OperatorMessageId::LineNotOnLine);
    }
    if (line->IsTddDetected() == 0) {
        return Refuse(OperatorMessageId::NotInTddMode);
    }
    if (Runtime().Part<CPhoneLineManager>().Conference().IsConferenceActive()) {
        return Refuse(OperatorMessageId::TddWhileConferenced);
    }
    return 1;
}

void CE911TddBaudotAsciiHndlr::ModeBytes(const CPhoneLine& line, bool on, uint8_t& code,
                                         uint8_t& carry) const {
    code = on ? kCodeAscii : kCodeBaudot;
    // The current carry-over is sent back so that changing between Baudot (1) and ASCII (2) does
    // not drop it.
    carry = static_cast<uint8_t>(line.GetTddCarryOver());
}

int CE911TddBaudotAsciiHndlr::StateFor(const CPhoneLine& line) const {
    if (line.IsTddDetected() == 0) {
        return 0;
    }
    // Any mode other than kTddBaudot shows as 1 once TDD is detected.
    return line.GetTddMode() == CPhoneLine::kTddBaudot ? 0 : 1;
}
