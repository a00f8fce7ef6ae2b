/*
 * Gives the five phone book keys their type ids and shared mask 0x0040; their blocks differ in
 * nothing but the class.
 */
#include "model/functions/PhoneBookKeyFunctions.h"

IMPLEMENT_ONE_FIELD_FUNCTION_CLASS(CPhoneBookDisplay, 74, 0x0040, m_nPhoneBook)
IMPLEMENT_ONE_FIELD_FUNCTION_CLASS(CPhoneBookAdd, 75, 0x0040, m_nPhoneBook)
IMPLEMENT_ONE_FIELD_FUNCTION_CLASS(CPhoneBookDelete, 76, 0x0040, m_nPhoneBook)
IMPLEMENT_ONE_FIELD_FUNCTION_CLASS(CPhoneBookEdit, 77, 0x0040, m_nPhoneBook)
IMPLEMENT_ONE_FIELD_FUNCTION_CLASS(CPhoneBookSearch, 79, 0x0040, m_nPhoneBook)
