#pragma once

#include <string_view>

class CCardDef;
class CCardSetupSheet;

// "Factory" on a card page: asks the question (OK, Cancel); on OK the
// sheet's card, or its template, takes the settings of the factory card
// (its name, comment, place and pairing stay), is stamped with the present
// time, and every made card page shows it again. `line` is the card's line
// that takes them (0: the whole card). False for Cancel.
bool ApplyFactorySettings(CCardSetupSheet& sheet, std::string_view question, const CCardDef& factory,
                          int line);
