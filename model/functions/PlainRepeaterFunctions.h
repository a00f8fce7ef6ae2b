#pragma once

#include "model/CData.h"

// Repeater Disable: turns a channel's repeater off; no settings of its own.
DECLARE_PLAIN_FUNCTION_CLASS(CRepeaterDisable)
