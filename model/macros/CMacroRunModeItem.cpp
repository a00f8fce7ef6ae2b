#include "model/macros/CMacroRunModeItem.h"

IMPLEMENT_SERIAL_CLASS(CMacroRunModeItem, COpfnMacroArray, 0)
