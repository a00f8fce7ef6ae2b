#pragma once

#include <cstdint>
#include <initializer_list>

class CCardDef;
class CCardPacket;
class CPhoneLine;

// What the parts of the telephone line controller share: the play mode, the
// own position's address and telephone audio slot, and the way their card
// commands go out (to the program's packet sender; nothing in Demo Mode,
// where the controller plays the cards' part instead).
namespace PhoneCommands {

// Running (1), Demo Mode (0), or neither (-1).
int PlayMode();
// Whether the position runs in Demo Mode.
bool IsDemoMode();
// The own position's address and its telephone audio slot (slot 1 of the
// own position card; 0 without one).
uint16_t OwnAddress();
uint8_t TelephoneAudioSlot();
// Whether the line is on line for this position (state 1, owner = own).
bool IsOwnLineOnline(const CPhoneLine& line);
// The card address of the line's card, and of a channel (0 without one).
uint16_t LineCardIndex(const CPhoneLine& line);
uint16_t ChannelIndex(const CCardDef* channel);

// Hands the command to the program's packet sender; nothing in Demo Mode.
void Send(const CCardPacket& command);
// Sends a command with the payload to the destination.
void SendCommand(uint16_t destination, uint8_t opcode, uint8_t subtype,
                 std::initializer_list<uint8_t> payload);
// Sends a phone command (opcode 94) to the line's card.
void SendLineCommand(const CPhoneLine& line, uint8_t subtype, std::initializer_list<uint8_t> payload);
// What a card report would notify after a line changed, in Demo Mode; the
// source is the controller.
void SendDemoRefresh(const CPhoneLine& line, const void* source);

}  // namespace PhoneCommands
