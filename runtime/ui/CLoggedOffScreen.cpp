/*
 * Paints a full-screen notice and waits for a mouse click to accept the dialog. The constructor
 * fixes the size and derives both fonts from its height, and paintEvent places the lines from the
 * same stored width and height, so text and positions scale together.
 */
#include "runtime/ui/CLoggedOffScreen.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {

constexpr const char* kFace = "Verdana";

}  // namespace

CLoggedOffScreen::CLoggedOffScreen(QWidget* parent, QSize screenSize)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QString::number(IDD));
    if (screenSize.isEmpty()) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        screenSize = screen != nullptr ? screen->size() : QSize(1024, 768);
    }
    m_width = screenSize.width();
    m_height = screenSize.height();
    m_large = QFont(QString::fromLatin1(kFace));
    // A height of 768 gives 76 pixels here and 25 for the small font. The lower limit of 1 is
    // needed because Qt refuses a pixel size of zero.
    m_large.setPixelSize(std::max(1, m_height / 10));
    m_large.setBold(true);
    m_large.setStyleStrategy(QFont::PreferAntialias);
    m_small = QFont(QString::fromLatin1(kFace));
    m_small.setPixelSize(std::max(1, m_height / 30));
    m_small.setStyleStrategy(QFont::PreferAntialias);
    setGeometry(0, 0, m_width, m_height);
    setCursor(Qt::ArrowCursor);
}

void CLoggedOffScreen::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(QColor::fromRgb(kTextColour));
    auto line = [&](const QFont& font, const QString& text, int top) {
        painter.setFont(font);
        const QFontMetrics metrics(font);
        const int x = (m_width - metrics.horizontalAdvance(text)) / 2;
        // drawText takes the baseline, so the ascent is added to make `top` the upper edge of the
        // text.
        painter.drawText(x, top + metrics.ascent(), text);
    };
    line(m_large, QStringLiteral("Varenta NT"), m_height / 5);
    line(m_large, QStringLiteral("Position Logged Off"), m_height / 2);
    line(m_small, QStringLiteral("Click on this screen to log on"), m_height * 4 / 5);
}

void CLoggedOffScreen::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        accept();
        return;
    }
    QDialog::mousePressEvent(event);
}
