#pragma once

#include "model/CMessageBoxID2TextMap.h"
#include "model/CSerMapStringToOb.h"

// The programmed encoder entries of "ENCPAGE.MAC".
extern CSerMapStringToOb theEncoderProgramMap;
// The select groups of "SELGRPS.MAC".
extern CSerMapStringToOb theSelectGroupMap;
// The run-mode macros of "RTMACRO.MAC".
extern CSerMapStringToOb theRunMacroMap;
// The volume macros of "VUMACRO.MAC".
extern CSerMapStringToOb theVolumeMacroMap;
// Message box texts by message box id.
extern CMessageBoxID2TextMap theMessageBoxTexts;
