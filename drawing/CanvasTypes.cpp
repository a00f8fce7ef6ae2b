/*
 * Turns stock brush and pen names into values that keep their name, so
 * CBrush::Stock(StockBrush::White) does not equal CBrush::Solid(0xFFFFFF).
 */
#include "drawing/CanvasTypes.h"

CBrush CBrush::Stock(StockBrush which) {
    switch (which) {
        case StockBrush::White:
            return {Kind::Solid, 0xFFFFFF, which};
        case StockBrush::LtGray:
            return {Kind::Solid, 0xC0C0C0, which};
        case StockBrush::Gray:
            return {Kind::Solid, 0x808080, which};
        case StockBrush::DkGray:
            return {Kind::Solid, 0x404040, which};
        case StockBrush::Black:
            return {Kind::Solid, 0x000000, which};
        case StockBrush::Null:
            break;
    }
    // Reached for Null and for a value outside the enum.
    return {Kind::Null, 0, StockBrush::Null};
}

CPen CPen::Stock(StockPen which) {
    switch (which) {
        case StockPen::White:
            // Width 0 still draws a line one pixel wide.
            return {Kind::Solid, 0, 0xFFFFFF, which};
        case StockPen::Black:
            return {Kind::Solid, 0, 0x000000, which};
        case StockPen::Null:
            break;
    }
    return {Kind::Null, 0, 0, StockPen::Null};
}
