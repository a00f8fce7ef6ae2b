#pragma once

#include <string>

#include <QPoint>

class QWidget;

// What the screen views and their frames need of the main frame.
class CScreenFrameHost {
public:
    virtual ~CScreenFrameHost() = default;
    // Every mouse input on a screen restarts the screen saver's countdown.
    virtual void ResetScreenSaver() = 0;
    // The text of the bottom status bar's first pane (a click on no key
    // shows the screen's name there).
    virtual void SetMessageText(const std::string& text) = 0;
    // Whether a popup is being dragged by its caption.
    virtual bool IsDragging() const = 0;
    // A press on a popup's caption starts dragging that popup's frame from
    // the press point (main-window client coordinates).
    virtual void BeginPopupDrag(QWidget* frame, QPoint pressPoint) = 0;
};
