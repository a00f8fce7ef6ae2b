#pragma once

#include <cstdint>
#include <memory>

#include "model/cards/CCardDef.h"

// A new definition of the class of a card type, with its defaults and the
// type set (a TRC with its one default frequency); a plain definition for
// type 0 (an empty slot), the CIC and any unknown type.
std::unique_ptr<CCardDef> NewCardDef(int32_t cardType);
