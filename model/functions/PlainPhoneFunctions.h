#pragma once

#include "model/CData.h"

// Telephone functions without fields of their own (DWORD 1, then the CData
// block; any version number is read without complaint).
DECLARE_PLAIN_FUNCTION_CLASS(CPhoneHold)
DECLARE_PLAIN_FUNCTION_CLASS(CPhonePatch)
DECLARE_PLAIN_FUNCTION_CLASS(CTelephoneOnline)
DECLARE_PLAIN_FUNCTION_CLASS(CPhoneRelease)
DECLARE_PLAIN_FUNCTION_CLASS(CPhoneDisplay)
DECLARE_PLAIN_FUNCTION_CLASS(CPhoneRedial)
DECLARE_PLAIN_FUNCTION_CLASS(CPhoneSuperRelease)
DECLARE_PLAIN_FUNCTION_CLASS(CPhoneConf)
DECLARE_PLAIN_FUNCTION_CLASS(CPhoneMicMute)
