/*
 * Registers the encoder keys that archive no field of their own.
 */
#include "model/functions/PlainEncoderFunctions.h"

IMPLEMENT_PLAIN_FUNCTION_CLASS(CEncoderEntryDisplay, 70, 0x4000)
IMPLEMENT_PLAIN_FUNCTION_CLASS(CEncoderProgram, 28, 0x4000)
IMPLEMENT_PLAIN_FUNCTION_CLASS(CEncoderSend, 29, 0x4000)
