#pragma once

#include <cstdint>

#include <QColor>
#include <QPoint>

#include "editor/shell/design/RectOps.h"

class CKelvoKey;
class CLumox12;
class QPainter;

// The design-time operations on a key that the document, the design view
// and the key sheet share: values handed to the control with their
// defaults, the key's rectangle, and the selection handles.

// The kinds of key values that have a default for the control.
enum class KeyValueKind { Action, Style, NumLines, BorderWidth, BevelWidth, FlashMode, X, Y, Width, Height };

// The value when it fits a 16-bit control value (-32768 to 32767);
// otherwise the kind's default, which is also stored into the field.
int16_t KeyValueOrDefault(int32_t& field, KeyValueKind kind);

// Sets every display value of the key on its control: size, behaviour,
// then the off and the on look. With a position the control is first
// moved there (size kept) and raised.
void PushKeyToControl(CKelvoKey& key, CLumox12* control, const QPoint* position = nullptr);

// Stores a rectangle as the key's x, y, width and height (each through its
// default) and moves the key's control window there without raising it.
void SetKeyRect(CKelvoKey& key, const CRect& rect);
CRect GetKeyRect(const CKelvoKey& key);
// The key's area: its rectangle grown by 6 pixels on each side, the part
// of the view every change of the key repaints.
CRect KeyArea(const CKelvoKey& key);

// The control window of a key, null when it has none.
CLumox12* KeyControl(const CKelvoKey& key);

// Draws the dotted outline one pixel outside the key and its eight 6 x 6
// handles in the given colour.
void DrawSelectionHandles(const CKelvoKey& key, QPainter& painter, QColor colour);

// The pointer code of a point for a selected key: 2 to 9 for the handles
// (tested in the order top-left 2, left 8, bottom-left 3, bottom 7,
// bottom-right 4, right 6, top-right 5, top 9), 1 inside the key, else 0.
int HitTestKey(const CKelvoKey& key, int x, int y);
