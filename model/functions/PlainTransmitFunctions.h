#pragma once

#include "model/CData.h"

// The radio-channel keys for intercom, monitor, public address, priority
// transmit and the burst tone and EIP displays: no settings of their own.
DECLARE_PLAIN_FUNCTION_CLASS(CBaseIntercom)
DECLARE_PLAIN_FUNCTION_CLASS(CMonitor)
DECLARE_PLAIN_FUNCTION_CLASS(CPositionIntercom)
DECLARE_PLAIN_FUNCTION_CLASS(CPublicAddress)
DECLARE_PLAIN_FUNCTION_CLASS(CSelectMonitor)
DECLARE_PLAIN_FUNCTION_CLASS(CSelfRepeat)
DECLARE_PLAIN_FUNCTION_CLASS(CPriorityTransmit)
DECLARE_PLAIN_FUNCTION_CLASS(CBurstToneDisplay)
DECLARE_PLAIN_FUNCTION_CLASS(CEIPOff)
