#pragma once

#include <functional>

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include "runtime/core/app/CPopupDrag.h"

class CChildFrameArea;
class QWidget;

// The drag of a pop-up screen's frame by its caption over the main window:
// the window takes the mouse while the drag lasts, the outline is drawn on
// the child frame area and follows the mouse within the screen area, and
// the release (or a move with the button already up, when the release went
// elsewhere) puts the frame where the outline ended. Every move and the end
// count as user input. Watches the window's mouse events; owned by the main
// frame; main thread only.
class CFramePopupDrag final : public QObject {
public:
    // `screenArea` gives the limit of the drag in the window's client
    // coordinates; `onInput` runs at every move and at the end. The window
    // and the area outlive this object.
    CFramePopupDrag(QWidget& window, CChildFrameArea& area, std::function<QRect()> screenArea,
                    std::function<void()> onInput);

    // Starts dragging `popupFrame` from a press at `pressPoint` (the
    // window's client coordinates) on its caption; nothing while a drag is
    // in progress.
    void Begin(QWidget* popupFrame, QPoint pressPoint);
    bool IsDragging() const { return m_drag.IsDragging(); }
    // The outline in the window's client coordinates.
    QRect Outline() const { return m_drag.Outline(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Move(QPoint point);
    void End();
    void ShowOutline();

    QWidget& m_window;
    CChildFrameArea& m_area;
    std::function<QRect()> m_screenArea;
    std::function<void()> m_onInput;
    CPopupDrag m_drag;
    QPointer<QWidget> m_frame;
};
