/*
 * Constructs the four-line QPL definition with its card type and registers its class.
 */
#include "model/cards/CQplInfo.h"

IMPLEMENT_SERIAL_CLASS(CQplInfo, CCardDef, 0)

CQplInfo::CQplInfo() : CFourLineCardDef(kCardTypeQpl) {}
