#pragma once

#include "model/cards/CFourLineCardDef.h"
#include "model/cards/CQtiLineInfo.h"

// Definition of a QTI (card type 10): a four-line telephone trunk card whose
// lines also carry the E911 settings.
class CQtiInfo : public CFourLineCardDef<CQtiInfo, CQtiLineInfo> {
    DECLARE_SERIAL_CLASS(CQtiInfo)
public:
    CQtiInfo();
};

// One line's settings from a card's line into another card's line
// (CopyFourLineSettings).
inline bool CopyQtiLineSettings(CQtiInfo& destination, const CQtiInfo& source, int sourceLine,
                                int destinationLine) {
    return CopyFourLineSettings(destination, source, sourceLine, destinationLine);
}
