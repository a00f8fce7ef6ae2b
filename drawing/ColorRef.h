#pragma once

#include <QColor>

#include "platform/ColorRefValue.h"

// The one conversion between the stored form and QColor. The top byte is
// ignored: palette entries are resolved by the canvas that draws them.
QColor ColorRefToQColor(COLORREF colorRef);
COLORREF QColorToColorRef(const QColor& colour);
