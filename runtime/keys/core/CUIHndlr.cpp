/*
 * Registers the handler class with the serialization macros; it adds no behaviour.
 */
#include "runtime/keys/core/CUIHndlr.h"

IMPLEMENT_SERIAL_CLASS(CUIHndlr, CProcessHndlr, 0)
