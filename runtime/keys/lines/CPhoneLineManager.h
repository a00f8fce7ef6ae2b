#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/CardOpcodes.h"
#include "model/FunctionTypeIds.h"
#include "platform/CardPacket.h"
#include "runtime/core/cards/CTelLineState.h"
#include "runtime/core/threads/CRuntimePart.h"
#include "runtime/core/threads/CTimedObj.h"

class CCardDef;
class CPhoneLine;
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
// It builds its card commands as CCardPackets and hands them to the
// program's packet sender. In Demo Mode it sends nothing and plays the
// cards' part instead: it changes the line states and sends the
// notifications a card report would cause.
//
// The running position keeps one as its part
// (ThePositionRuntime().Part<CPhoneLineManager>()); a reset of the runtime
// resets it. Main thread only.
class CPhoneLineManager : public CRuntimePart {
public:
    // Most members of the phone conference (lines and channels together),
    // and most lines in it.
    static constexpr size_t kMaxConferenceMembers = 4;
    // The dial buffer holds at most 127 digits; a number goes to the card
    // cut to 31 characters.
    static constexpr size_t kDialBufferSize = 128;
    static constexpr size_t kDialCommandChars = 31;
    // The last calling number keeps at most 35 characters.
    static constexpr size_t kCallingNumberSize = 36;
    // A line whose card has not stamped its ringing for this long stops
    // ringing here.
    static constexpr uint32_t kRingTimeoutMs = 7000;
    // A line that went idle less than this many seconds ago is not taken
    // for an outgoing call.
    static constexpr int64_t kIdleGuardSeconds = 3;
    // How long Demo Mode plays the dialing of a number.
    static constexpr float kDemoDialSeconds = 2.0F;
    // Ring sounds 0 to 11.
    static constexpr int kRingSoundCount = 12;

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

    CPhoneLineManager();
    ~CPhoneLineManager() override;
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

    // --- lines ---

    // Takes the line on line (answer or seize). Running: command 94/0 and
    // the card's report does the rest. Demo Mode: the line goes on line
    // here as a card report would make it. Any other state: operator
    // message 1 and nothing else.
    void AnswerLine(CPhoneLine* line);
    // The line went on line at this position: other own lines go on hold
    // (not a backup partner line, not a fellow conference member), the
    // headset takes the line, the count goes up.
    void OnLineTaken(std::string_view lineName);
    // The line went idle: the count is taken again; the last line off
    // disconnects the headset, another goes back to its speaker.
    void OnLineIdle(std::string_view lineName);
    void HoldLine(CPhoneLine* line);
    void HoldAllLines();
    // Releases every line this position has on line, ends the conference
    // channels unless a held line still is in the conference, and keeps
    // the dialled number for Redial.
    void ReleaseLines();
    void RouteLineToSpeaker(CPhoneLine* line);
    void SetLineLevel(CPhoneLine* line, uint8_t level);
    // The line to the telephone headset (on) or back to its speaker (off);
    // without a line only the on flag is sent.
    void ConnectHeadset(int on, CPhoneLine* line);

    // --- dialing ---

    void DialNumber(std::string_view number);
    void DialDigit(char digit);
    void Redial();
    std::string_view GetDialBuffer() const;
    std::string_view GetRedialBuffer() const;

    // --- finding lines ---

    // The first line on line at this position; null when none.
    CPhoneLine* FindOwnLineOnline() const;
    // The first line with a phone cell key here, card not off line, idle
    // for at least 3 seconds, of the group (an empty group matches any).
    CPhoneLine* FindIdleLine(std::string_view group) const;
    // The ringing line of the group that started ringing first (its active
    // line); null when none rings.
    CPhoneLine* FindRingingLine(std::string_view group) const;
    bool HasLinesOnline() const { return m_nLinesOnline > 0; }
    // Counts the lines on line at this position into the count and returns it.
    int CountLinesOnline();
    int GetLinesOnline() const { return m_nLinesOnline; }

    // --- the phone conference ---

    bool IsConferenceActive() const { return m_nConference != 0; }
    // The Conference key sets the flag when it asks for a line's
    // conference, before the card reports the member.
    void SetConferenceActive(int active) { m_nConference = active != 0 ? 1 : 0; }
    // 'A' + the own position's place in the position map; 0 before InitHandler.
    char GetPositionLetter() const { return m_chPositionLetter; }
    void RequestLineConference(CPhoneLine* line);
    void RequestChannelConference(CCardDef* channel);
    void AddConferenceLine(CPhoneLine* line);
    void RemoveConferenceLine(CPhoneLine* line);
    void AddConferenceChannel(CCardDef* channel);
    // With removeFromList 0 the channel stays in the list (the caller
    // empties it).
    void RemoveConferenceChannel(CCardDef* channel, int removeFromList);
    // Connects (on 1) or disconnects the new member (its card address,
    // line index, kind 0 line or 1 channel, audio slot) with every other.
    void ConnectConferenceMember(uint16_t card, uint8_t lineIndex, int on, uint8_t kind, uint8_t slot);
    void SelectConferenceChannelAudio(CCardDef* channel, uint16_t address, int join);
    const std::vector<CPhoneLine*>& GetConferenceLines() const { return m_conferenceLines; }
    const std::vector<CCardDef*>& GetConferenceChannels() const { return m_conferenceChannels; }

    // --- transmit ---

    // A radio transmit keyed (1) or unkeyed (0); 1 when the conference
    // channels were keyed instead.
    int OnTransmitKey(int on);
    // 0 (with operator message 210) while the conference channels are
    // keyed by the controller and a transmit asks to key.
    int CanTransmit(int on);
    void MuteLineMicrophones(int mute, int forced);
    int IsMicrophoneMuted() const { return m_nMicMuted; }
    void SetMicrophoneMuted(int muted) { m_nMicMuted = muted != 0 ? 1 : 0; }

    // --- barge-in ---

    void SetActiveLine(CPhoneLine* line, int alreadyConnected);
    void ReleaseActiveLine();
    bool IsActiveLine(const CPhoneLine* line) const;
    bool HasActiveLine() const { return m_nBargeInActive != 0; }
    CPhoneLine* GetActiveLine() const { return m_pActiveLine; }
    uint16_t GetBargeInOwner() const { return m_wBargeInOwner; }

    // --- ringing ---

    // Once a second and on line status: stops lines whose card stopped
    // stamping their ringing, and keeps the ring tone on the sound that
    // should play (an E911 sound first). 1 when a line rings here.
    int UpdateRinging();
    // A line started ringing: its ring sound starts unless the line has no
    // phone cell key here or its group is ring-muted.
    void StartRingTone(CPhoneLine* line);
    void AddRingMuteGroup(std::string_view group);
    void RemoveRingMuteGroup(std::string_view group);
    bool IsGroupRingMuted(std::string_view group) const;

    // --- call data kept for the call records and ALI requests ---

    const char* GetLastCallingNumber() const { return m_lastCallingNumber.data(); }
    std::string_view GetRecordingName() const;
    std::string_view GetRecordingPath() const;
    void SetRecordingName(std::string_view name);
    void SetRecordingPath(std::string_view path);
    int IsLocalRecordingNoticePosted() const { return m_nLocalNoticePosted; }
    void SetLocalRecordingNoticePosted(int posted) { m_nLocalNoticePosted = posted; }
    int IsRecordingOnServer() const { return m_nRecordingOnServer; }
    // The server link is up and the server has a logging disk for the
    // recordings.
    bool ServerHasLoggingDisk() const;
    void SetRecordingOnServer(int onServer) { m_nRecordingOnServer = onServer; }
    int HasAliControllers() const { return m_nAliAvailable; }
    void SetAliControllers(int available, uint16_t active, uint16_t secondary);
    uint16_t GetActiveAliController() const { return m_wActiveAli; }
    uint16_t GetSecondaryAliController() const { return m_wSecondaryAli; }
    // The six ALI link error flags: queue overflow (primary, secondary),
    // link not responding (primary, secondary), carrier lost (primary,
    // secondary).
    std::array<int32_t, 6>& AliLinkErrors() { return m_aliLinkErrors; }

    // --- call recordings and call records ---

    // Names the current call's recording: position name, "_", then (with
    // lines on line here) the line part, then the time stamp
    // "hhmmss_MMDDYYYY.wav" of the local time. The line part is the first
    // own line's name and "M_" during a conference, else the given line's
    // name (or the first own line's) with "_E_" for an E911 line and "_S_"
    // for another. Separators in the names become '_', so the name is one
    // plain path component.
    void MakeRecordingName(const CPhoneLine* line);
    // Names the recording and makes its full path into the buffer: in the
    // server's recording folder when the server has a logging disk and the
    // folder lies inside the recording mount root, else in the local
    // "recordings" folder ("Recording On Local Disk" posted once until the
    // server folder is used again). The line keeps the path for its call
    // record. 0 without a server link or when the path does not fit.
    int MakeCallRecordingPath(std::span<char> buffer, CPhoneLine* line);
    // The recording goes to the local folder after all.
    void MakeLocalRecordingPath();
    // Copies the path into the zeroed buffer: its length + 1, or 0 when it
    // does not fit.
    int GetRecordingPath(std::span<char> buffer) const;
    // The call record of a call this position put on hold or released goes
    // to the server link, when there is one and the line records calls.
    void SendCallDataToServer(CPhoneLine& line);
    // Builds the line's call record into the buffer; its total length.
    size_t BuildCallRecord(std::span<uint8_t> record, CPhoneLine& line);
    // The ALI text as the server shows it: the text (taken up to size − 1
    // characters) without its first 4 and last 5 characters, each CR or LF
    // (and one more right after it) a newline, a newline after 32
    // characters in a line. Writes at most out.size() − 1 and size − 1
    // characters and no terminating zero; returns how many it wrote.
    static size_t FormatAliText(std::span<char> out, std::string_view text, size_t size);
    // 1 when there is a server link and it is logged in.
    int IsServerLoggedIn() const;
    // The dropped-call query {14, 8, a, b}, when logged in.
    void SendQueueEventToServer(int32_t a, int32_t b);
    // A dropped call cleared here goes to the server (type 13).
    void SendQueuedCall(std::string_view number);
    // The line's transfer number (at most 23 characters) and time, and the
    // path of its recording, kept for its call record.
    static void SetTransfer(CPhoneLine& line, std::string_view number, int64_t time);
    static std::string GetTransferNumber(const CPhoneLine& line);
    static int64_t GetTransferTime(const CPhoneLine& line);
    static void SetRecordingFile(CPhoneLine& line, std::string_view path);
    static std::string GetRecordingFile(const CPhoneLine& line);

    // --- the ALI controller pair and ALI requests ---

    // From the system settings: the primary ALI controller's serving QTI
    // card becomes active, the secondary's (else the same card) secondary;
    // an empty or unknown primary means no ALI controllers.
    void ResolveAliControllers();
    // Command 158/2 (active, secondary) to every QTI card and every other
    // position card, when there are ALI controllers.
    void BroadcastAliControllers();
    // At the SCP: the active controller's card failed; its redundant
    // partner, else a ready secondary, takes the active role.
    void SwitchAliController(uint16_t failedCard);
    // The pair another position announced.
    void SetAliControllers(uint16_t active, uint16_t secondary);
    void SendAliControllersTo(uint16_t address);
    // A configured controller card came back: it takes its role again.
    void RestoreAliController(uint16_t cardIndex);
    // Raises or clears the error-log entries 235 to 237 of the controller's
    // data link, each once per change.
    void UpdateAliLinkErrors(uint16_t address, int overflow, int notResponding, int carrierLost);
    // The active controller's card; null without ALI controllers.
    CCardDef* GetActiveAliControllerCard() const;
    // Command 94/10 to the active controller asking for the number's ALI;
    // operator message 1601 or 1602 when it cannot be asked. False when
    // nothing was asked, so the caller can drop the request it started.
    bool RequestAliData(std::string_view number);
    // '0' to '3' for the system NPD setting the number's area code matches;
    // 0 for none.
    static char GetNpdDigit(std::string_view number);
    // The number to dial back an E911 caller; empty when it would not fit
    // a buffer of the size (terminating zero included).
    static std::string MakeDialBackNumber(std::string_view number, size_t size);

    // Whether the line has a phone cell key on this position's screens.
    static bool HasPhoneCellHere(const CPhoneLine& line);
    static void SetPhoneCellHere(CPhoneLine& line, bool here);
    // The call's released-by flags, kept on the line for its call record.
    static bool IsReleasedByPosition(const CPhoneLine& line);
    static bool IsReleasedByCaller(const CPhoneLine& line);
    static void SetReleasedByPosition(CPhoneLine& line, bool released);
    static void SetReleasedByCaller(CPhoneLine& line, bool released);

    // Whether the position runs in Demo Mode.
    static bool IsDemoMode();

private:
    // Running (1), Demo Mode (0), or neither (-1).
    static int PlayMode();
    // The own position's address and its telephone audio slot (slot 1 of
    // the own position card; 0 without one).
    static uint16_t OwnAddress();
    static uint8_t TelephoneAudioSlot();
    // Whether the line is on line for this position (state 1, owner = own).
    static bool IsOwnLineOnline(const CPhoneLine& line);
    // 'A' + the number of positions before the own one in the position map.
    void TakePositionLetter();
    // Hands the command to the program's packet sender; nothing in Demo
    // Mode, where the cards' part is played instead.
    static void Send(const CCardPacket& command);
    // Sends a command with the payload to the destination.
    static void SendCommand(uint16_t destination, uint8_t opcode, uint8_t subtype,
                            std::initializer_list<uint8_t> payload);
    static void SendLineCommand(const CPhoneLine& line, uint8_t subtype,
                                std::initializer_list<uint8_t> payload);
    // What a card report would notify after a line changed, in Demo Mode.
    void SendDemoRefresh(const CPhoneLine& line);
    void OnDemoDialEnd();
    void RemoveFromConferenceLines(const CPhoneLine* line);
    void UpdateConferenceFlag();

    CPhoneLineHost* m_pServices = nullptr;  // not owned

    char m_chPositionLetter = 0;
    int32_t m_nConference = 0;
    int32_t m_nLinesOnline = 0;
    std::vector<CPhoneLine*> m_conferenceLines;   // not owned
    std::vector<CCardDef*> m_conferenceChannels;  // not owned
    std::array<char, kDialBufferSize> m_dialBuffer{};
    std::array<char, kDialBufferSize> m_redialBuffer{};
    std::array<char, 260> m_recordingName{};
    std::array<char, 260> m_recordingPath{};
    int32_t m_nLocalNoticePosted = 0;
    int32_t m_nRecordingOnServer = 0;
    int32_t m_nBargeInActive = 0;
    int32_t m_nBargeInConnected = 1;
    uint16_t m_wBargeInOwner = 0;
    CPhoneLine* m_pActiveLine = nullptr;  // not owned
    int32_t m_nAliAvailable = 0;
    uint16_t m_wActiveAli = 0;
    uint16_t m_wSecondaryAli = 0;
    std::array<int32_t, 6> m_aliLinkErrors{};
    std::map<std::string, void*, std::less<>> m_ringMutedGroups;
    std::array<char, kCallingNumberSize> m_lastCallingNumber{};
    int32_t m_nMicMuted = 0;
    // The controller keyed the conference channels for a transmit key.
    int32_t m_nConferenceKeyed = 0;
    // Set while the controller keys or unkeys the conference channels.
    bool m_bKeyingConference = false;
    // The line whose dialing Demo Mode plays.
    uint16_t m_demoDialLine = 0;

    // Demo Mode's dialing wait: a timer of the controller's own, stopped
    // when the controller is reset or goes.
    CTimedObj m_demoDialTimer;
};
