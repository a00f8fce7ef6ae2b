/*
 * Chooses the concrete definition class for a card type number and hands the new object to the
 * caller, who owns it. The result is never null, because a type without a case still gets a plain
 * CCardDef.
 */
#include "model/cards/NewCardDef.h"

#include "model/cards/CAdcInfo.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcEfjInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTrcTelInfo.h"
#include "model/cards/CTriEfjInfo.h"
#include "model/cards/CTriInfo.h"

// A card type with its own class needs a case here, or its cards are created as plain definitions
// without that class's settings.
std::unique_ptr<CCardDef> NewCardDef(int32_t cardType) {
    switch (cardType) {
        case kCardTypeTrc:
            return std::make_unique<CTrcInfo>(true);
        case kCardTypePic:
            return std::make_unique<CPicInfo>();
        case kCardTypeTri:
            return std::make_unique<CTriInfo>();
        case kCardTypeAdc:
            return std::make_unique<CAdcInfo>();
        case kCardTypeTriEfj:
            return std::make_unique<CTriEfjInfo>();
        case kCardTypeTrcEfj:
            return std::make_unique<CTrcEfjInfo>();
        case kCardTypeTrTel:
            return std::make_unique<CTrcTelInfo>();
        case kCardTypeQpl:
            return std::make_unique<CQplInfo>();
        case kCardTypeQti:
            return std::make_unique<CQtiInfo>();
        default:
            // The number is passed on here because the base class serves many types and cannot
            // know which one is meant.
            return std::make_unique<CCardDef>(cardType);
    }
}
