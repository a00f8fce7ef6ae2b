/*
 * Ties five telephone key classes to their type ids, a shared mask of 0x4000 and the single field
 * that makes up their own part of the archive.
 */
#include "model/functions/OneFieldPhoneFunctions.h"

#include "model/functions/PhoneChoices.h"

IMPLEMENT_ONE_FIELD_FUNCTION_CLASS(CPhoneCell, 103, 0x4000, m_strLineName, std::string())
IMPLEMENT_ONE_FIELD_FUNCTION_CLASS(CPhoneDigit, 105, 0x4000, m_strDigit, std::string())
IMPLEMENT_ONE_FIELD_FUNCTION_CLASS(CCallerIDClear, 122, 0x4000, m_strLineName, std::string())
IMPLEMENT_ONE_FIELD_FUNCTION_CLASS(CPhoneHoldPickup, 124, 0x4000, m_nPickupKind, PHONE_PICKUP_SYSTEM)
IMPLEMENT_ONE_FIELD_FUNCTION_CLASS(CPhoneOutgoing, 126, 0x4000, m_strLineGroup, std::string())
