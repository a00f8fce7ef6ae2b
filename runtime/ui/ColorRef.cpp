/*
 * Splits a packed colour with red lowest: 0x00FF8000 gives (0, 128, 255).
 */
#include "runtime/ui/ColorRef.h"

QColor ColorRefToQColor(uint32_t colorRef) {
    return QColor(static_cast<int>(colorRef & 0xFF), static_cast<int>((colorRef >> 8) & 0xFF),
                  static_cast<int>((colorRef >> 16) & 0xFF));
}
