#pragma once

#include <cstdint>
#include <string>

class CCardDef;
class CQelMap;

// The redundancy of a four-line card (QPL, QTI): its own flag and the name
// of its partner, kept on the card itself rather than as the base card's
// backup name. Both null for any other card.
struct CLinePairing {
    int32_t* flag = nullptr;
    std::string* partner = nullptr;

    explicit operator bool() const { return flag != nullptr; }
};

CLinePairing LinePairingOf(CCardDef* card);

// The card of the same type the card names as its partner while its flag
// is set; null when unpaired, when the name is unknown or of another type,
// or when it names the card itself.
CCardDef* PairedLineCard(const CQelMap& map, CCardDef* card);

// Lets a card go from its pairing: flag 0, no partner name.
void UnpairLineCard(CCardDef* card);
