#include "runtime/ui/CFramePopupDrag.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

#include "runtime/ui/CChildFrameArea.h"

CFramePopupDrag::CFramePopupDrag(QWidget& window, CChildFrameArea& area, std::function<QRect()> screenArea,
                                 std::function<void()> onInput)
    : m_window(window), m_area(area), m_screenArea(std::move(screenArea)), m_onInput(std::move(onInput)) {
    m_window.installEventFilter(this);
}

void CFramePopupDrag::Begin(QWidget* popupFrame, QPoint pressPoint) {
    if (popupFrame == nullptr ||
        !m_drag.Begin(QRect(popupFrame->mapTo(&m_window, QPoint(0, 0)), popupFrame->size()), pressPoint)) {
        return;
    }
    m_frame = popupFrame;
    // Moves arrive with the button up too, so a lost release is noticed.
    m_window.setMouseTracking(true);
    m_window.grabMouse();
    ShowOutline();
}

bool CFramePopupDrag::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &m_window || !m_drag.IsDragging()) {
        return false;
    }
    if (event->type() == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        Move(mouse->position().toPoint());
        // The mouse is grabbed while dragging: a release that never came
        // (another window took the pointer meanwhile) must not leave the
        // screens without input, so a move with the button up ends it.
        if (!mouse->buttons().testFlag(Qt::LeftButton)) {
            End();
        }
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        End();
        return true;
    }
    return false;
}

void CFramePopupDrag::Move(QPoint point) {
    m_onInput();
    m_drag.Move(point, m_screenArea());
    ShowOutline();
}

void CFramePopupDrag::End() {
    m_onInput();
    m_window.releaseMouse();
    m_window.setMouseTracking(false);
    const QPoint place = m_drag.End(m_window.geometry());
    m_area.SetDragOutline({});
    if (m_frame != nullptr) {
        m_frame->move(m_frame->parentWidget() != nullptr ? m_frame->parentWidget()->mapFrom(&m_window, place)
                                                         : place);
    }
    m_frame = nullptr;
}

void CFramePopupDrag::ShowOutline() {
    m_area.SetDragOutline(m_drag.Outline().translated(m_area.mapFrom(&m_window, QPoint(0, 0))));
}
