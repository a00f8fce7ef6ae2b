#pragma once

class CRtCardDef;

// The runtime card of this position's PIC: the card table's card at the own
// address when it is a PIC. In Demo Mode without one, the first card of the
// table's position map is adopted and its index becomes the own address.
// Null otherwise.
CRtCardDef* GetOwnPositionCard();
