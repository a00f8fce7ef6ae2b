/*
 * Registers the repeater-off key, which archives no own field.
 */
#include "model/functions/PlainRepeaterFunctions.h"

IMPLEMENT_PLAIN_FUNCTION_CLASS(CRepeaterDisable, 46, 0x10A2)
