/*
 * Defines the shared maps once, constructed in the order listed here.
 */
#include "model/MacroMaps.h"

CSerMapStringToOb theEncoderProgramMap;
CSerMapStringToOb theSelectGroupMap;
CSerMapStringToOb theRunMacroMap;
CSerMapStringToOb theVolumeMacroMap;
CMessageBoxID2TextMap theMessageBoxTexts;
