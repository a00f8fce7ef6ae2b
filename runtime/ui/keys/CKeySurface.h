#pragma once

#include <functional>
#include <string>

#include "drawing/CanvasTypes.h"

class CCanvas;
class CScreenKey;

// The screen view as its key views see it outside its own paint: the key
// draws a changed part of itself straight onto the view's picture, and the
// view shows that area on screen.
class CKeySurface {
public:
    virtual ~CKeySurface() = default;

    // Calls draw with a canvas on the view's picture, with the screen palette
    // selected when withPalette is true, then has `area` shown again, and
    // returns true. Returns false without calling draw while the view has no
    // picture yet (it renders every key when it makes one).
    virtual bool DrawKeyArea(const CRect& area, bool withPalette,
                             const std::function<void(CCanvas&)>& draw) = 0;
    // Renders every key of the view again and shows the whole view.
    virtual void InvalidateAll() = 0;
    // Has the key draw its changed bands (CScreenKey::DrawPendingBands)
    // once, on the view's next paint, and `area` shown then; true when the
    // view took the request. A view that draws at once answers false (the
    // default) and the key draws now.
    virtual bool ScheduleBandDraw(CScreenKey& /*key*/, const CRect& /*area*/) { return false; }
    // The key goes: its scheduled draw is forgotten.
    virtual void CancelBandDraw(CScreenKey& /*key*/) {}
};

// The screen document as its key views see it: the view they draw on.
class CKeyDocument {
public:
    virtual ~CKeyDocument() = default;

    // The document's first view, null while it has none.
    virtual CKeySurface* GetFirstView() const = 0;
    // The title of the document's screen (what a recorded macro step keeps
    // of where its key was).
    virtual std::string GetScreenTitle() const { return {}; }
};
