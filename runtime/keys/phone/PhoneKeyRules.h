#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/keys/core/KeyColours.h"

class CFunctionHndlr;
class CKeyView;
class CPhoneLine;
class CPhoneLineManager;
class CRtFunction;

// What the telephone keys share: their refusal messages, the one-line rule and the line flash command.
namespace PhoneKeys {

// Telephone card sub-types the keys send themselves (opcode 94).
inline constexpr uint8_t kPhoneSuperRelease = 2;
inline constexpr uint8_t kPhoneFlash = 5;

// The keys that dial on the line the position has on line (Keypad Digit,
// Speed Dial, Redial, Flash) act alone on it, among the phone lines of
// their running position: 0 when the key may act, else
// the refusal. A conference with more than one own line on line refuses
// with 1118 (Redial also when no own line is on line); without lines the
// refusal is `noLines`.
int CheckOneLineRule(CPhoneLineManager& lines, int noLines, bool redial = false);

// Flashes the line for its flash interval: 94/5 (line index, the interval
// in ms, high byte first) to the line's card, sent by the handler.
void SendLineFlash(CFunctionHndlr& sender, const CPhoneLine& line);

// The position's telephone audio slot (slot 1 of the own position card;
// 0 without one).
uint8_t TelephoneAudioSlot();

// Whether the position's handset is off hook.
bool IsOffHook();

// Whether the line is on line at this position.
bool IsOwnLineOnline(const CPhoneLine& line);

// The line the telephone key's data names (the first text field of a Phone
// Cell, Caller ID Display or Clear key); null when none is found.
CPhoneLine* FindKeyLine(const CKeyView* view);
CPhoneLine* FindKeyLine(const CRtFunction* key);

}  // namespace PhoneKeys
