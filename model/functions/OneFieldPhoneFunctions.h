#pragma once

#include <cstdint>
#include <string>

#include "model/functions/OneFieldFunctionClass.h"
#include "model/functions/PhoneChoices.h"

// Telephone functions with one field of their own.

// A line cell: the name of one phone line as the system map names it (a
// TR-TEL card, or one line of a QPL or QTI card); empty = none.
DECLARE_ONE_FIELD_FUNCTION_CLASS(CPhoneCell, std::string, m_strLineName, "")
// A keypad digit: one of "0" to "9", "#" or "*" (kPhoneDigitChoices).
DECLARE_ONE_FIELD_FUNCTION_CLASS(CPhoneDigit, std::string, m_strDigit, "")
// Clears the caller ID shown for one phone line (a TR-TEL or QPL line).
DECLARE_ONE_FIELD_FUNCTION_CLASS(CCallerIDClear, std::string, m_strLineName, "")
// Hold pickup: 0 local hold pickup, 1 system hold pickup (the default).
DECLARE_ONE_FIELD_FUNCTION_CLASS(CPhoneHoldPickup, int32_t, m_nPickupKind, PHONE_PICKUP_SYSTEM)
// Takes an outgoing line of a phone line group (free text; empty = none).
DECLARE_ONE_FIELD_FUNCTION_CLASS(CPhoneOutgoing, std::string, m_strLineGroup, "")
