#pragma once

#include <cstdint>
#include <string_view>

class CFunctionHndlr;
class CKeyView;
class CPhoneLine;
class CRtFunction;

// What the telephone keys share: the status line colours (0x00BBGGRR),
// their refusal messages, the one-line rule and the line flash command.
namespace PhoneKeys {

inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kRed = 0x0000FF;
inline constexpr uint32_t kNavy = 0x800000;
inline constexpr uint32_t kGreen = 0x00C000;
inline constexpr uint32_t kCyan = 0xFFFF00;
inline constexpr uint32_t kYellow = 0x00FFFF;
inline constexpr uint32_t kBlack = 0x000000;

inline constexpr int kMsgCardMissing = 2;
inline constexpr int kMsgCellFailed = 1100;
inline constexpr int kMsgCurrentlyOnLine = 1101;
inline constexpr int kMsgInUseElsewhere = 1102;
inline constexpr int kMsgMustBeOnLine = 1103;
inline constexpr int kMsgMustBeOnLineToDial = 1104;
inline constexpr int kMsgNoNumber = 1106;
inline constexpr int kMsgNoDigit = 1107;
inline constexpr int kMsgMustBeOnToFlash = 1110;
inline constexpr int kMsgConferenceTri = 1112;
inline constexpr int kMsgConferencePatchedChannel = 1113;
inline constexpr int kMsgConferencedElsewhere = 1116;
inline constexpr int kMsgConferenceNeedsLine = 1117;
inline constexpr int kMsgTooManyPhones = 1118;
inline constexpr int kMsgConferencePatchedLine = 1122;
inline constexpr int kMsgNoHeldLines = 1125;
inline constexpr int kMsgReleaseFirst = 1126;
inline constexpr int kMsgNoLinesAvailable = 1127;
inline constexpr int kMsgReleaseLineFirst = 1128;
inline constexpr int kMsgNoLinesRinging = 1129;

// Function types of the telephone keys.
inline constexpr int kTypePhoneHold = 39;
inline constexpr int kTypePhoneBookDisplay = 74;
inline constexpr int kTypePhoneBookDial = 78;
inline constexpr int kTypePhoneCell = 103;
inline constexpr int kTypeDialDisplay = 106;
inline constexpr int kTypeSpeedDial = 107;
inline constexpr int kTypeSuperRelease = 110;
inline constexpr int kTypeConference = 111;
inline constexpr int kTypeCallerIdDisplay = 121;
inline constexpr int kTypeHoldPickup = 124;
inline constexpr int kTypeAnswer = 125;
inline constexpr int kTypeOutgoing = 126;
inline constexpr int kTypeMicMute = 149;

// Telephone card sub-types the keys send themselves (opcode 94).
inline constexpr uint8_t kPhoneSuperRelease = 2;
inline constexpr uint8_t kPhoneFlash = 5;

// The keys that dial on the line the position has on line (Keypad Digit,
// Speed Dial, Redial, Flash) act alone on it: 0 when the key may act, else
// the refusal. A conference with more than one own line on line refuses
// with 1118 (Redial also when no own line is on line); without lines the
// refusal is `noLines`.
int CheckOneLineRule(int noLines, bool redial = false);

// Flashes the line for its flash interval: 94/5 (line index, the interval
// in ms, high byte first) to the line's card, sent by the handler.
void SendLineFlash(CFunctionHndlr& sender, const CPhoneLine& line);

// The position's telephone audio slot (slot 1 of the own position card;
// 0 without one).
uint8_t TelephoneAudioSlot();

// Whether the line is on line at this position.
bool IsOwnLineOnline(const CPhoneLine& line);

// The line the telephone key's data names (the first text field of a Phone
// Cell, Caller ID Display or Clear key); null when none is found.
CPhoneLine* FindKeyLine(const CKeyView* view);
CPhoneLine* FindKeyLine(const CRtFunction* key);

}  // namespace PhoneKeys
