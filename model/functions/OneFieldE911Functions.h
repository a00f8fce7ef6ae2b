#pragma once

#include <cstdint>

#include "model/functions/E911Choices.h"
#include "model/functions/OneFieldFunctionClass.h"

// E911 functions whose only field is the E911 group number (default 1): the
// group of E911 lines the key serves.
DECLARE_ONE_FIELD_FUNCTION_CLASS(CE911CallQueueAnswer, int32_t, m_nGroup, kDefaultE911Group)
DECLARE_ONE_FIELD_FUNCTION_CLASS(CE911CallQueueClear, int32_t, m_nGroup, kDefaultE911Group)
DECLARE_ONE_FIELD_FUNCTION_CLASS(CE911AliDisplay, int32_t, m_nGroup, kDefaultE911Group)
DECLARE_ONE_FIELD_FUNCTION_CLASS(CE911AniDisplayClear, int32_t, m_nGroup, kDefaultE911Group)
DECLARE_ONE_FIELD_FUNCTION_CLASS(CE911AliDisplayRefresh, int32_t, m_nGroup, kDefaultE911Group)
DECLARE_ONE_FIELD_FUNCTION_CLASS(CE911AliDataRequest, int32_t, m_nGroup, kDefaultE911Group)
DECLARE_ONE_FIELD_FUNCTION_CLASS(CE911TddMessageSend, int32_t, m_nGroup, kDefaultE911Group)
DECLARE_ONE_FIELD_FUNCTION_CLASS(CE911DroppedCallRefresh, int32_t, m_nGroup, kDefaultE911Group)
DECLARE_ONE_FIELD_FUNCTION_CLASS(CE911SiteInfo, int32_t, m_nGroup, kDefaultE911Group)

// Runs one of the E911 utility programs: an index of E911UtilityChoices()
// (default 0, "E911 Statistics").
DECLARE_ONE_FIELD_FUNCTION_CLASS(CE911Utility, int32_t, m_nUtility, 0)
