#pragma once

#include <functional>

#include <QWidget>

#include "runtime/core/app/CScreenWindows.h"

class CKelvoNTView;
class CScreenFrameHost;

// The frame of one screen window inside the main frame's screen container:
// the screen's view and, for a popup that is not stationary, a caption above
// it by which the operator drags the popup.
class CChildFrame : public QWidget, public CScreenFrame {
    Q_OBJECT
public:
    // A new frame covers the container. Creating a screen frame also applies
    // the window layout of the profile "kelvont.ini": with the file and its
    // "halfscreen" 1 (the default), the main window goes to 0,0 with the
    // profile's "width" and "zqtheight" (topmost when "alwaysontop" is 1);
    // without the file the main window is sent a resize to the screen's
    // size, which lays it out by its own rules.
    CChildFrame(QWidget* container, CScreenFrameHost* host);
    ~CChildFrame() override;

    // The view is placed below the caption, owned by the frame and given
    // the frame's host.
    void SetView(CKelvoNTView* view);
    CKelvoNTView* GetView() const { return m_pView; }

    // The height of a popup's caption.
    static int CaptionHeight();
    void SetCaptionShown(bool shown);
    bool IsCaptionShown() const { return m_bCaption; }

    // CScreenFrame. Rectangles are in the screen container's coordinates,
    // which stand for the main window's client area below its caption bar;
    // GetRect gives the main window's own client coordinates.
    void InitialUpdate(bool visible) override;
    void AddCaption() override { SetCaptionShown(true); }
    void Place(const QRect& rect) override { setGeometry(rect); }
    QRect GetRect() const override;
    void ShowOnTop() override;
    void PlaceBelow(CScreenFrame& other, bool show) override;
    void MoveToBottom() override { lower(); }
    void Hide() override { hide(); }
    void SetRedraw(bool on) override;
    void Invalidate() override;
    void Update() override { repaint(); }

    // Called when a press activates the frame.
    void SetActivateHandler(std::function<void(CChildFrame&)> handler) { m_onActivate = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyProfileLayout();
    void LayoutView();

    CScreenFrameHost* m_pHost;
    CKelvoNTView* m_pView = nullptr;
    bool m_bCaption = false;
    std::function<void(CChildFrame&)> m_onActivate;
};
