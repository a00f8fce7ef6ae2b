/*
 * Defines the one global step list shared through its extern declaration.
 */
#include "model/macros/RecordedMacro.h"

COpfnMacroArray theRecordedMacro;
