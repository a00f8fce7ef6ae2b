#pragma once

#include <string>
#include <string_view>

// Caller numbers as the E911 keys show them and as ALI requests send them.

// "(AAA)BBB-CCCC" of a 10-digit number; nothing for an empty text. A text
// of another length is shown as far as it goes in the same pattern.
std::string FormatPhoneNumber(std::string_view digits);

// Whether an ANI can be asked for its ALI: exactly 10 characters, not
// beginning with three zeros, holding neither "???" nor "911".
bool IsValidAniForAli(std::string_view ani);

// The check character closing an ALI request: '8' minus the remainder
// (taken with the sign of the sum) of the sum of the characters' values
// above '0', divided by 8.
char AliCheckDigit(std::string_view text);
