#pragma once

#include <span>

#include "model/CodeNameTable.h"

// The code/name tables of a TRC frequency's keying: the keying tone
// ("Freq. (Hz)", codes 0 to 16) and the DC keying current ("DC Current",
// code 0 "None", 1 to 81 for -20.0 mA to 20.0 mA in half milliampere steps,
// 41 written "0"). Each ends with a row whose name is null.
std::span<const CCodeName> KeyingToneCodes();
std::span<const CCodeName> DcCurrentCodes();
