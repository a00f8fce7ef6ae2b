#pragma once

#include <QFont>

#include "drawing/CanvasTypes.h"

// The font every key is drawn in unless its view chooses another, the one a
// fresh canvas holds: "MS Sans Serif", bold, cells 16 pixels high (the
// screen's standard font, whose captions the key sizes were laid out for).
CFontSpec DefaultKeyFont();
// The fixed-pitch font of list keys and the recorder key.
CFontSpec OemFixedFont();

// Maps the face names the system uses to installed faces of the same widths,
// once per process (later calls do nothing): "Arial" and "MS Sans Serif" to
// Liberation Sans, "Courier New" and "OEM fixed" to Liberation Mono. Called
// by MakeQFont; programs call it at start so dialogs get the same faces.
void InstallFontSubstitutions();

// The QFont for a font the key views name, never antialiased. A negative
// height is the em size in pixels, a positive one the cell height (ascent
// plus descent); a width stretches the face to that average character width.
QFont MakeQFont(const CFontSpec& spec);
