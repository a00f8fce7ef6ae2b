#pragma once

#include "drawing/ColorRef.h"

// The form a key view stores a colour in for drawing on the screen.
COLORREF ToKeyColor(COLORREF c);
