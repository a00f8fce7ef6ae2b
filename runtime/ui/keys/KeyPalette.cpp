/*
 * Hands each colour back unchanged, so stored and given colours match.
 */
#include "runtime/ui/keys/KeyPalette.h"

COLORREF ToKeyColor(COLORREF c) {
    return c;
}
