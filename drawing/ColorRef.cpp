/*
 * Both directions go through 8-bit red, green and blue, so alpha is dropped.
 */
#include "drawing/ColorRef.h"

QColor ColorRefToQColor(COLORREF colorRef) {
    return QColor(GetRValue(colorRef), GetGValue(colorRef), GetBValue(colorRef));
}

COLORREF QColorToColorRef(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return RGB(rgb.red(), rgb.green(), rgb.blue());
}
