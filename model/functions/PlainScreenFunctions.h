#pragma once

#include "model/CData.h"

// Screen, time, help, statistics and window keys without parameters of their
// own: DWORD 1 (any version read without complaint), then the CData block.
DECLARE_PLAIN_FUNCTION_CLASS(CChangeScreenPrevious)
DECLARE_PLAIN_FUNCTION_CLASS(CDateTimeSet)
DECLARE_PLAIN_FUNCTION_CLASS(CHelp)
DECLARE_PLAIN_FUNCTION_CLASS(CStatisticsClear)
DECLARE_PLAIN_FUNCTION_CLASS(CStatisticsPrint)
DECLARE_PLAIN_FUNCTION_CLASS(CWindowDone)
DECLARE_PLAIN_FUNCTION_CLASS(CLogOut)
DECLARE_PLAIN_FUNCTION_CLASS(CStatisticsSet)
