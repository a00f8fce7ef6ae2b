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
