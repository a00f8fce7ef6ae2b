#pragma once

#include "model/functions/COpfnMacroArray.h"

// The macro under construction: the position program's macro list dialog
// and macro keys append the steps of the keys touched while recording.
extern COpfnMacroArray theRecordedMacro;
