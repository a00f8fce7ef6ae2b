/*
 * Hosts one screen's view inside the main window's container, with an optional caption strip above
 * it. Creating a frame also lays out the main window from the profile. SetView attaches the view
 * and filters its events, so that a press on either the view or the caption reaches the activate
 * handler. Caption presses can also start a popup drag through the host, which may be null.
 */
#include "runtime/ui/screens/CChildFrame.h"

#include <optional>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>

#include "platform/CProfile.h"
#include "runtime/core/app/CMainFrameLayout.h"
#include "runtime/ui/screens/CKelvoNTView.h"
#include "runtime/ui/screens/CScreenFrameHost.h"

namespace {

// Layout, painting and the drag test share this height, so the strip that is painted is also the
// strip that can be dragged.
constexpr int kCaptionHeight = 20;
// The caption of an active screen frame.
const QColor kCaptionColour(0, 0, 128);

QSize ScreenSize(const QWidget* widget) {
    const QScreen* screen = widget->screen() != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().size() : QSize(0, 0);
}

}  // namespace

CChildFrame::CChildFrame(QWidget* container, CScreenFrameHost* host) : QWidget(container), m_pHost(host) {
    ApplyProfileLayout();
    if (container != nullptr) {
        // The container is measured after the profile layout, which may have changed the main
        // window's size.
        setGeometry(0, 0, container->width(), container->height());
    }
}

CChildFrame::~CChildFrame() = default;

void CChildFrame::ApplyProfileLayout() {
    QWidget* main = window();
    // A frame without a container is its own window, so there is no main window to lay out.
    if (main == this) {
        return;
    }
    const QSize screen = ScreenSize(main);
    const CProfile profile = CProfile::ProgramProfile();
    const CMainFrameLayout layout(profile);
    // Without a rectangle the main window only gets a posted resize event, which Qt's queue owns
    // and delivers later; its geometry is not set here.
    if (const std::optional<QRect> rect = layout.ChildFrameMainRect(screen)) {
        if (layout.IsAlwaysOnTop() && !main->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
            // Changing a window's flags hides it; show it again as it was.
            const bool visible = main->isVisible();
            main->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            if (visible) {
                main->show();
            }
        }
        main->setGeometry(*rect);
    } else {
        // The main window lays itself out on the resize.
        QCoreApplication::postEvent(main, new QResizeEvent(screen, main->size()));
    }
}

void CChildFrame::SetView(CKelvoNTView* view) {
    if (m_pView != nullptr) {
        // The old view stops activating this frame, but it is not deleted here and keeps its
        // parent.
        m_pView->removeEventFilter(this);
    }
    m_pView = view;
    if (m_pView != nullptr) {
        m_pView->setParent(this);
        m_pView->SetHost(m_pHost);
        m_pView->installEventFilter(this);
        LayoutView();
        // Qt hides a widget when its parent changes, so the view has to be shown again.
        m_pView->show();
    }
}

void CChildFrame::InitialUpdate(bool visible) {
    if (m_pView != nullptr) {
        // The view is initialised before the frame is shown, so it does not first appear
        // unprepared.
        m_pView->OnInitialUpdate();
    }
    if (visible) {
        show();
    }
}

QRect CChildFrame::GetRect() const {
    return QRect(mapTo(window(), QPoint(0, 0)), size());
}

void CChildFrame::ShowOnTop() {
    raise();
    show();
}

void CChildFrame::PlaceBelow(CScreenFrame& other, bool show) {
    // The other frame is known only by its interface, so it is cast across to a widget. Qt can
    // stack only siblings, so both frames need the same container.
    if (auto* widget = dynamic_cast<QWidget*>(&other); widget != nullptr && widget != this) {
        stackUnder(widget);
    }
    if (show) {
        // The parameter hides the member function's name, hence the qualified call.
        QWidget::show();
        if (m_pView != nullptr) {
            m_pView->setFocus();
        }
    }
}

void CChildFrame::SetRedraw(bool on) {
    // Switching updates back on makes Qt schedule a repaint by itself.
    setUpdatesEnabled(on);
}

void CChildFrame::Invalidate() {
    update();
}

int CChildFrame::CaptionHeight() {
    return kCaptionHeight;
}

void CChildFrame::SetCaptionShown(bool shown) {
    m_bCaption = shown;
    LayoutView();
    update();
}

void CChildFrame::LayoutView() {
    if (m_pView == nullptr) {
        return;
    }
    const int top = m_bCaption ? kCaptionHeight : 0;
    // A frame 300 high with a caption gives the view 280 rows from y 20; one only 15 high gives 0
    // instead of -5.
    m_pView->setGeometry(0, top, width(), std::max(0, height() - top));
}

void CChildFrame::paintEvent(QPaintEvent* /*event*/) {
    if (m_bCaption) {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width(), kCaptionHeight), kCaptionColour);
    }
}

void CChildFrame::resizeEvent(QResizeEvent* /*event*/) {
    LayoutView();
}

void CChildFrame::mousePressEvent(QMouseEvent* event) {
    // A press that the view ignores is passed on to this frame by Qt, so the handler may run twice
    // for one press and must bear that.
    if (m_onActivate) {
        m_onActivate(*this);
    }
    if (m_pHost == nullptr) {
        return;
    }
    m_pHost->ResetScreenSaver();
    // Rows 0 to 19 count as caption, and only while it is shown.
    const bool onCaption = m_bCaption && event->position().y() < kCaptionHeight;
    if (onCaption && event->button() == Qt::LeftButton && !m_pHost->IsDragging()) {
        // The start point is in the main window's coordinates, the same ones GetRect uses.
        m_pHost->BeginPopupDrag(this, window()->mapFromGlobal(event->globalPosition().toPoint()));
    }
}

void CChildFrame::mouseReleaseEvent(QMouseEvent* /*event*/) {
    if (m_pHost != nullptr) {
        m_pHost->ResetScreenSaver();
    }
}

bool CChildFrame::eventFilter(QObject* watched, QEvent* event) {
    // A press anywhere in the frame activates it before the view sees it.
    if (watched == m_pView && m_onActivate &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        m_onActivate(*this);
    }
    // The base class does not consume the event, so the view still receives the press after the
    // activation.
    return QWidget::eventFilter(watched, event);
}
