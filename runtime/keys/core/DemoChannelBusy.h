#pragma once

class CCardDef;

// Demo Mode: the TRC reports its channel busy (keyFlag 1) or free (0) from
// this position, as the real card would after a key or unkey command; the
// report is taken into the card and "Channel Busy" is posted for it.
// Nothing outside Demo Mode or for a card that is not a TRC.
void SimulateDemoBusy(CCardDef* card, int keyFlag);
