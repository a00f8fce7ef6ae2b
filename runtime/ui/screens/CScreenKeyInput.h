#pragma once

#include <QCursor>
#include <QPoint>

class CCanvas;
class CRtFunction;

// What a screen view hands on of the operator's mouse input on its keys to
// the key handlers: the modal key function that is offered every press
// first, the pressed key's handler and key view, and the input router. The
// view keeps track of the pressed key itself; without this interface it
// routes nothing.
class CScreenKeyInput {
public:
    // Action codes passed on.
    enum { ActionRelease = 0, ActionPress = 1, ActionMove = 3 };

    virtual ~CScreenKeyInput() = default;

    // A left-button action at a point of the view: a press on a key (never
    // null), the release of the pressed key (null when the press hit no
    // key: only a modal key function can take it), or a move of a pressed
    // slider key. `dc` draws each call at once on the view's picture, with
    // the screen palette selected, and shows it; it holds no painter between
    // calls, so a handler may hide or change the screen meanwhile. While the
    // view has no picture (hidden) it draws nothing.
    virtual void OnKeyAction(CRtFunction* key, int action, CCanvas& dc, QPoint point) = 0;

    // A double click where no key is. True when a modal key function left
    // its mode on it; the view then forgets the pressed key.
    virtual bool OnDoubleClickOutside() { return false; }

    // The right button went down or up on a key in "Select" mode.
    virtual void OnRightButton(CRtFunction* key, bool down) {
        static_cast<void>(key);
        static_cast<void>(down);
    }

    // The run-time key whose handler holds the modal mode; null when none.
    // Its key may draw on a view's picture while another key is pressed.
    virtual const CRtFunction* ModalKey() const { return nullptr; }

    // The cursor over a point of the view; `key` is the key there, or null.
    virtual QCursor CursorAt(const CRtFunction* key) const {
        static_cast<void>(key);
        return QCursor(Qt::ArrowCursor);
    }
};
