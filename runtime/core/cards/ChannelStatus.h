#pragma once

#include <cstdint>

class CCardDef;

// Channel status accessors over the runtime card objects of the program's
// card table, shared by the runtime core and the key handlers.

// The redundant partner of a TRC or TRI: the runtime card found under the
// backup name its definition gives, when it has the same card type and is
// not the card itself; else null.
CCardDef* GetLinkedCard(const CCardDef* card);

// 1 for the card of a redundant pair that is in standby (it does not carry
// the channel); 0 for every other card and for null.
int IsCardFailed(const CCardDef* card);

// The receive (call light) state of a TRC's channel, or of receiver `index`
// of a TRI (as the TRI numbers its call lights, 1 to 3); the value read is
// also stored into the linked card. 0 for other cards.
int32_t GetChannelRxState(CCardDef* card, int index);
