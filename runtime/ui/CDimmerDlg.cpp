#include "runtime/ui/CDimmerDlg.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "model/RuntimeServices.h"

namespace {

// A screen point as one word: x in the high 16 bits, y in the low 16 bits.
uint32_t PackPoint(QPoint point) {
    return (static_cast<uint32_t>(point.x() & 0xFFFF) << 16) | static_cast<uint32_t>(point.y() & 0xFFFF);
}

}  // namespace

CDimmerDlg::CDimmerDlg(int level, CNotificationHost& owner)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_owner(owner),
      m_alpha(AlphaForLevel(level)) {
    setObjectName(QString::number(IDD));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::BlankCursor);
    setWindowOpacity(static_cast<double>(m_alpha) / 255.0);
    const QScreen* screen = QGuiApplication::primaryScreen();
    setGeometry(screen != nullptr ? screen->geometry() : QRect(0, 0, 640, 480));
}

int CDimmerDlg::AlphaForLevel(int level) {
    // Opacity in percent of the four levels; the alpha is truncated.
    constexpr int kPercent[] = {20, 50, 65, 80};
    const int percent = level >= 0 && level <= 3 ? kPercent[level] : kPercent[1];
    return percent * 255 / 100;
}

void CDimmerDlg::paintEvent(QPaintEvent* /*event*/) {
    QPainter(this).fillRect(rect(), Qt::black);
}

void CDimmerDlg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_lastX = -1;
    m_lastY = -1;
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void CDimmerDlg::mousePressEvent(QMouseEvent* event) {
    // The window covers the screen from its corner: its points are screen
    // points.
    const QPoint point = mapToGlobal(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        Post(kClick, PackPoint(point));
    } else if (event->button() == Qt::RightButton) {
        Post(kRightClick, PackPoint(point));
    }
}

void CDimmerDlg::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        Post(kMove, 0);
    }
}

void CDimmerDlg::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (m_lastX < 0 && m_lastY < 0) {
        m_lastX = point.x();
        m_lastY = point.y();
        return;
    }
    const int dx = point.x() - m_lastX;
    const int dy = point.y() - m_lastY;
    if (dx * dx + dy * dy > kMoveThreshold * kMoveThreshold) {
        Post(kMove, 0);
        m_lastX = point.x();
        m_lastY = point.y();
    }
}

void CDimmerDlg::keyPressEvent(QKeyEvent* event) {
    // Every key, Enter and Escape included, only wakes the screen.
    event->accept();
    Post(kMove, 0);
}

void CDimmerDlg::closeEvent(QCloseEvent* event) {
    // A close from the window system is input like any other; the frame
    // hides the dimmer.
    event->ignore();
    Post(kMove, 0);
}

void CDimmerDlg::Post(uint32_t id, uint32_t data) {
    m_owner.PostNotification(id, static_cast<intptr_t>(data));
}
