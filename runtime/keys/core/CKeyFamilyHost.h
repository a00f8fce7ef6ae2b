#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CBackgroundDiagnostics;
class CCardDef;
class CKeyPressHndlr;
class CRtFunction;

// What the radio channel keys ask of key families and program parts that
// are built apart from them: the telephone line controller, the phone patch
// and telephone on-line keys, the speaker keys, the encoder call stack, the
// application's pop-up screens and the operator login. Each family installs
// its own answer by deriving from this class and overriding what it offers;
// everything not overridden answers "not in use": no telephone line on line
// and nothing taken over, no phone patch, telephone on-line off, no speaker
// change, no encoder transmit, no pop-up to hide, no login.
//
// One object is installed for the program; until then (and in tests that
// install none) the default answers stand. Main thread only.
class CKeyFamilyHost {
public:
    virtual ~CKeyFamilyHost() = default;

    // --- the telephone line controller ---

    // A radio transmit went on (1) or off (0): the telephone conference may
    // take the transmit over; 1 when it did (the radio is then not keyed).
    virtual int OnTransmitKey(int /*keyFlag*/) { return 0; }
    // Whether the telephone lines let a radio transmit key (keyFlag 1) or
    // unkey (0) now; an unkey is never held back by the lines.
    virtual bool CanTransmit(int /*keyFlag*/) { return true; }
    // Whether some telephone line is on line at this position.
    virtual bool HasLinesOnline() { return false; }
    // Whether this position is barged in on a line.
    virtual bool IsBargeInActive() { return false; }
    // The ALI controller of the QTI card at the card index comes back after
    // the card reported ready.
    virtual void RestoreAliController(uint16_t /*cardIndex*/) {}

    // --- the phone patch ---

    // A channel key offers the TRC to the phone patch first; 1 when the
    // phone patch keyed it.
    virtual int SendPatchTransmit(CCardDef* /*trc*/) { return 0; }
    // The phone patch's keying request for its TRC (again, after a re-key
    // request or the patch VOX).
    virtual void SendPatchSetup(CCardDef* /*trc*/) {}
    // Whether the handler is a phone patch key's handler.
    virtual bool IsPhonePatchHndlr(const CKeyPressHndlr* /*handler*/) { return false; }

    // --- telephone on-line ---

    virtual bool IsTelephoneOnlineMode() { return false; }
    // Switches telephone on-line on, as a press of its key.
    virtual void PressTelephoneOnline() {}
    // Whether the handler is a Telephone On-line key's handler.
    virtual bool IsTelephoneOnlineHndlr(const CKeyPressHndlr* /*handler*/) { return false; }

    // --- speakers ---

    // Sends speaker n's volume (percent) through the keyless speaker volume
    // handler; with notify the Speaker Volume keys of that speaker follow.
    virtual void SetGlobalSpeakerVolume(int /*speaker*/, uint8_t /*volume*/, bool /*notify*/) {}
    // Ends the running All Mute, if any (flag: the ending key stays shown).
    virtual void CancelAllMute(int /*flag*/) {}

    // --- the encoder call stack ---

    // The card reported the channel free after an encoder page transmit.
    virtual void OnEncoderTransmitEnded(CCardDef* /*trc*/) {}
    // The card reported the channel free after a live DTMF transmit.
    virtual void OnEncoderLiveTransmitOff(CCardDef* /*trc*/) {}
    // An encoder call is being sent, or the call stack's first timer is
    // armed (push-to-talk waits for it).
    virtual bool IsEncoderSending() { return false; }
    // The talk delay of a page on the TRC keyed here ended.
    virtual void OnPageSent(CCardDef* /*trc*/) {}
    // Stops the page being sent and empties the call stack, as a CAD
    // system's "*" asks; the stack keys show it.
    virtual void ClearEncoderStack() {}

    // --- the application ---

    // Hides the pop-up screen that holds the key (nothing for a full screen
    // or a key without a view).
    virtual void HidePopupScreen(CRtFunction* /*key*/) {}
    // Shows the screen of that name (opened hidden first when needed).
    virtual void ShowScreen(const std::string& /*name*/) {}
    // Whether the screen of that name is a pop-up (none is until the
    // application answers).
    virtual bool IsPopupScreen(std::string_view /*name*/) { return false; }
    // Posts a command (an internal notification id) with its value to the
    // main frame.
    virtual void PostCommand(unsigned /*id*/, long /*value*/) {}
    // The name of the screen that holds the key; empty for none.
    virtual std::string ScreenNameOf(const CRtFunction* /*key*/) { return {}; }
    // Shows the full screen shown before the current one, if any.
    virtual void ShowPreviousScreen() {}
    // Hides the screen of that name when it is open and shown; whether a
    // screen of that name is open (shown or not).
    virtual bool HideScreen(const std::string& /*name*/) { return false; }
    // Redraws every shown pop-up (after a modal dialog closed).
    virtual void RedrawPopupScreens() {}
    // The keys of the open screen of that name; none when it is not open.
    virtual std::vector<CRtFunction*> ScreenKeys(const std::string& /*name*/) { return {}; }
    // Makes the named screen group current for the program's next start;
    // false when it cannot be saved.
    virtual bool SetCurrentGroup(const std::string& /*name*/) { return false; }
    // The background diagnostics thread (it prints and clears the
    // statistics); null when there is none.
    virtual CBackgroundDiagnostics* BackgroundDiagnostics() { return nullptr; }

    // --- telephone lines ---

    // Whether the line of that name rings at this position and may be heard
    // (its line group is not ring-muted).
    virtual bool IsLineRingingHere(std::string_view /*lineName*/) { return false; }
};

// The installed parts, or the defaults when none is installed.
CKeyFamilyHost& KeyFamilyHost();
// Installs (or removes, with null) them; the caller keeps ownership and
// removes them before they go.
void InstallKeyFamilyHost(CKeyFamilyHost* parts);
