#pragma once

#include "model/cards/CFourLineCardDef.h"
#include "model/cards/CQplLineInfo.h"

// Definition of a QPL (card type 9): a four-line telephone card.
class CQplInfo : public CFourLineCardDef<CQplInfo, CQplLineInfo> {
    DECLARE_SERIAL_CLASS(CQplInfo)
public:
    CQplInfo();
};
