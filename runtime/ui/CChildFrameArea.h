#pragma once

#include <QRect>
#include <QWidget>

// The part of the main window between the caption bar and the bottom status
// bar that holds the screens' child frames. The frames are its child
// widgets; their stacking order is the order of its children (the last one
// is on top). While a pop-up screen is dragged it draws the drag outline
// over every frame. It never moves or sizes a frame by itself.
class CChildFrameArea : public QWidget {
public:
    // The id of the window that holds the screens' frames.
    static constexpr const char* kObjectName = "59648";

    explicit CChildFrameArea(QWidget* parent = nullptr);

    // The child frames, bottom first.
    QList<QWidget*> Frames() const;
    // The shown frame on top of the others; null when none is shown.
    QWidget* TopShownFrame() const;

    // The drag outline in this widget's coordinates; an empty rectangle
    // hides it.
    void SetDragOutline(const QRect& outline);
    QRect DragOutline() const { return m_outline; }

private:
    // Draws the outline above the frames.
    class COutline : public QWidget {
    public:
        explicit COutline(QWidget* parent);
        QRect m_rect;

    protected:
        void paintEvent(QPaintEvent* event) override;
    };

    void resizeEvent(QResizeEvent* event) override;

    COutline* m_overlay;
    QRect m_outline;
};
