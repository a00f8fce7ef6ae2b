/*
 * Constructs the four-line QTI definition with its card type and registers its class.
 */
#include "model/cards/CQtiInfo.h"

IMPLEMENT_SERIAL_CLASS(CQtiInfo, CCardDef, 0)

CQtiInfo::CQtiInfo() : CFourLineCardDef(kCardTypeQti) {}
