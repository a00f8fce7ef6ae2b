#pragma once

#include <cstdint>

#include "model/functions/OneFieldFunctionClass.h"

// The phone book keys: each holds the number of its phone book (default 0),
// which names the file "c:\vexl\groups\phnbk%d.dat" formatted with the stored
// value unchanged; the editor offers 0 to 9 and shows them as 1 to 10.
DECLARE_ONE_FIELD_FUNCTION_CLASS(CPhoneBookDisplay, int32_t, m_nPhoneBook, 0)
DECLARE_ONE_FIELD_FUNCTION_CLASS(CPhoneBookAdd, int32_t, m_nPhoneBook, 0)
DECLARE_ONE_FIELD_FUNCTION_CLASS(CPhoneBookDelete, int32_t, m_nPhoneBook, 0)
DECLARE_ONE_FIELD_FUNCTION_CLASS(CPhoneBookEdit, int32_t, m_nPhoneBook, 0)
DECLARE_ONE_FIELD_FUNCTION_CLASS(CPhoneBookSearch, int32_t, m_nPhoneBook, 0)
