#pragma once

#include "model/CData.h"

// The EFJ trunking keys without settings of their own; none is bound to a
// target.
DECLARE_PLAIN_FUNCTION_CLASS(CEFJAllCall)
DECLARE_PLAIN_FUNCTION_CLASS(CEFJEmergency)
DECLARE_PLAIN_FUNCTION_CLASS(CEFJEmergencyClear)
DECLARE_PLAIN_FUNCTION_CLASS(CEFJEncryption)
DECLARE_PLAIN_FUNCTION_CLASS(CEFJUIDPtt)
