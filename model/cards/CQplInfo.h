#pragma once

#include "model/cards/CFourLineCardDef.h"
#include "model/cards/CQplLineInfo.h"

// Definition of a QPL (card type 9): a four-line telephone card.
class CQplInfo : public CFourLineCardDef<CQplInfo, CQplLineInfo> {
    DECLARE_SERIAL_CLASS(CQplInfo)
public:
    CQplInfo();
};

// One line's settings from a card's line into another card's line
// (CopyFourLineSettings).
inline bool CopyQplLineSettings(CQplInfo& destination, const CQplInfo& source, int sourceLine,
                                int destinationLine) {
    return CopyFourLineSettings(destination, source, sourceLine, destinationLine);
}
