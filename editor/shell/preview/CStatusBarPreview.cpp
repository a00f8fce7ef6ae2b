/*
 * Shows a working likeness of a status bar, with name, indicators, level meter, date and clock.
 * The constructor prepares texts, fonts and size, Setup creates the bell and diagnostics buttons,
 * and the first paint after that runs LayOut for the rest. The buttons made by AddCellButton point
 * into m_cells, so changing a cell's text and repainting its button is enough to update the
 * display. Tick does this for the clock and date, and feeds the meter once the layout exists.
 */
#include "editor/shell/preview/CStatusBarPreview.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "drawing/ColorRef.h"
#include "editor/shell/preview/CCellButton.h"
#include "editor/shell/preview/CFaceButton.h"
#include "platform/CProfile.h"
#include "widgets/CBarMeter.h"
#include "widgets/CPictureButton.h"
#include "widgets/CResourceException.h"
#include "widgets/StatusBarPanes.h"

namespace {

constexpr const char* kDiagnostics = "VORAN Diagnostics";

// A rectangle from its left, top, right and bottom edges (right and bottom
// outside it).
QRect Edges(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

int ScreenWidth() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Fallback width for when there is no primary screen.
    return screen != nullptr ? screen->geometry().width() : 1024;
}

}  // namespace

CStatusBarPreview::CStatusBarPreview(const CProfile& profile, QWidget* parent)
    : QWidget(parent), m_clock([] { return std::time(nullptr); }) {
    setObjectName(QStringLiteral("601"));
    m_cells[kCustomerName] = CTextCell(QStringLiteral("PRAVION"), 0x000000, 0xC0C0C0);
    m_cells[kTalkDelay] = CTextCell(QString(), 0xFFFFFF, 0x000000);
    m_cells[kTransmit] = CTextCell(QStringLiteral("Transmit"), 0xFFFFFF, 0x0000FF);
    m_cells[kPhoneOn] = CTextCell(QStringLiteral("Phone On"), 0xFFFFFF, 0xFF0000);
    m_cells[kAllMute] = CTextCell(QStringLiteral("All Mute"), 0x000000, 0x00FFFF);
    m_cells[kDate] = CTextCell(QString(), 0x000000, 0xC0C0C0);
    m_cells[kClock] = CTextCell(QString(), 0x000000, 0xC0C0C0);
    for (ECell enabled : {kCustomerName, kDate, kClock}) {
        m_cells[enabled].m_bEnabled = 1;
    }
    m_cells[kDate].m_strText = Formatted("%A, %m/%d/%y");

    m_fontSmall = font();
    // QFontInfo gives the real pixel size; font().pixelSize() would be -1 for a font set in
    // points.
    m_fontSmall.setPixelSize(QFontInfo(font()).pixelSize() + 2);
    m_fontName = QFont(QStringLiteral("Arial"));
    m_fontName.setPixelSize(18);
    m_fontName.setWeight(QFont::Bold);
    m_fontClock = QFont(QStringLiteral("Arial"));
    m_fontClock.setPixelSize(32);
    m_fontClock.setWeight(font().weight());
    // The bar's own height for its clock font, 14 pixels higher.
    setFixedHeight(QFontMetrics(m_fontClock).height() + 6 + 14);

    m_bHalfScreen = profile.GetInt("zqtrun", "halfscreen", 0) == 1;
    // Without a width entry in the profile, the bar takes the full screen width.
    m_nWidth = profile.GetInt("zqtrun", "width", ScreenWidth());
    if (profile.GetInt("zqtrun", "halfscreen", 1) == 1) {
        setFixedWidth(m_nWidth);
    }
}

CStatusBarPreview::~CStatusBarPreview() = default;

// Formats the time from m_clock, or the system time if no clock is set. The buffer starts zeroed,
// so a failed localtime_r gives an empty string.
QString CStatusBarPreview::Formatted(const char* format) const {
    const std::time_t now = m_clock ? m_clock() : std::time(nullptr);
    struct tm local {};
    char text[64] = {};
    if (localtime_r(&now, &local) != nullptr) {
        std::strftime(text, sizeof text, format, &local);
    }
    return QString::fromLatin1(text);
}

// Panes 1 and 2 have fixed widths and are placed from the right edge; pane 0 takes what is left,
// so it alone grows with the bar. Any other number is treated as pane 2.
QRect CStatusBarPreview::PaneRect(int pane) const {
    const int top = 2;
    const int bottom = height() - 2;
    const int right2 = width() - kStatusPaneGap;
    const int left2 = right2 - kStatusPane2Width;
    const int left1 = left2 - kStatusPaneGap - kStatusPane1Width;
    switch (pane) {
        case 0:
            return Edges(kStatusPaneGap, top, left1 - kStatusPaneGap, bottom);
        case 1:
            return Edges(left1, top, left1 + kStatusPane1Width, bottom);
        default:
            return Edges(left2, top, right2, bottom);
    }
}

// Returns true at once when already set up. If a bitmap is missing it returns false with m_bSetUp
// still 0, so paintEvent draws just the grey ground and no layout is made.
bool CStatusBarPreview::Setup() {
    if (m_bSetUp != 0) {
        return true;
    }
    // Relies on the cells from kTalkDelay to kDate being consecutive. The cells keep pointers to
    // the font members, so a font must outlive its cells.
    for (int i = kTalkDelay; i <= kDate; ++i) {
        m_cells[i].m_pFont = &m_fontSmall;
    }
    m_cells[kCustomerName].m_pFont = &m_fontName;
    m_cells[kClock].m_pFont = &m_fontClock;
    if (m_bHalfScreen) {
        setFixedWidth(m_nWidth);
    }
    const int h = height();
    // With a height of 60 the bell is a 56-pixel square at (2, 2), so bellRight is 58. The
    // diagnostics button then spans x 60 to 222 and y 4 to 36, just over half the bar's height.
    m_bellRect = Edges(0, 0, h, h).adjusted(2, 2, -2, -2);
    const int bellRight = m_bellRect.x() + m_bellRect.width();
    const int diagTop = m_bellRect.y() + 2;
    m_diagRect = Edges(bellRight + 2, diagTop, bellRight + 164, diagTop + h / 2 + 2);
    m_bellButton = new CPictureButton(this);
    m_bellButton->setObjectName(QStringLiteral("8040"));
    m_bellButton->setGeometry(m_bellRect);
    m_diagButton = new CFaceButton(this);
    m_diagButton->setObjectName(QStringLiteral("8042"));
    m_diagButton->setGeometry(m_diagRect);
    try {
        m_diagButton->LoadNamedBitmap(QStringLiteral("PUSHBUTTON"), false);
        m_bellButton->LoadNamedBitmap(QStringLiteral("AlarmBellGreen"), true);
    } catch (const CResourceException&) {
        return false;
    }
    for (CTextCell* face : {&m_diagButton->m_upFace, &m_diagButton->m_downFace}) {
        *face = CTextCell(QLatin1String(kDiagnostics), 0x000000, 0xC0C0C0);
        face->m_pFont = &m_fontSmall;
    }
    m_bellButton->show();
    m_diagButton->show();
    m_bSetUp = 1;
    update();
    return true;
}

// Makes a child button, which Qt deletes with the bar, and gives the cell the same rectangle.
// Callers shrink the cell's rectangle afterwards, which insets the text and leaves the button's
// size alone. The object name matters, as Tick finds the clock and date buttons by it.
CCellButton* CStatusBarPreview::AddCellButton(const char* id, const char* bitmap, ECell cell, bool picture,
                                              const QRect& rect) {
    auto* button = new CCellButton(this, &m_cells[cell], picture);
    button->setObjectName(QLatin1String(id));
    button->setGeometry(rect);
    try {
        button->LoadNamedBitmap(QLatin1String(bitmap), false);
    } catch (const CResourceException&) {
        // The button draws white without its bitmap.
    }
    button->show();
    m_cells[cell].m_rect = rect;
    return button;
}

// Places everything around the bell and diagnostics rectangles, so Setup must have computed them.
void CStatusBarPreview::LayOut() {
    const QRect p0 = PaneRect(0);
    const QRect p1 = PaneRect(1);
    const QRect p2 = PaneRect(2);
    const int p0Right = p0.x() + p0.width();
    const int dRight = m_diagRect.x() + m_diagRect.width();
    const int dBottom = m_diagRect.y() + m_diagRect.height();

    AddCellButton("8046", "CustomerNameBkGnd", kCustomerName, true,
                  Edges(dRight + 5, m_diagRect.y(), p0Right, dBottom));
    m_cells[kCustomerName].m_rect.adjust(6, 6, -6, -6);

    const int top = dBottom + 3;
    const int bottom = top + p0.height() / 2 - 8;
    const int x0 = m_bellRect.x() + m_bellRect.width() + 2;
    // Shares the width among four indicators, with m pixels between neighbours. For a span of 410,
    // w is 102 and m is 1: the first runs from x0 + 2 to x0 + 103 and the second starts at x0 +
    // 104. As at most 3 pixels remain after the division, m is 0 or 1.
    const int span = p0Right - x0 - p0.x() - 2;
    const int w = span / 4;
    const int m = (span - 4 * w) / 2;
    const std::pair<const char*, const char*> indicators[] = {{"8007", "TalkDelayBkGnd"},
                                                              {"8045", "TransmitBkGnd"},
                                                              {"8044", "PhoneOnBkGnd"},
                                                              {"8050", "AllMuteBkGnd"}};
    for (int i = 0; i < 4; ++i) {
        const int left = x0 + 2 * m + i * w;
        const int right = x0 + m + w + i * w;
        // The indicators array must follow the order of the cell enum, since the index selects
        // both.
        const auto cell = static_cast<ECell>(kTalkDelay + i);
        AddCellButton(indicators[i].first, indicators[i].second, cell, false,
                      Edges(left, top, right, bottom));
        m_cells[cell].m_rect.adjust(0, 2, 0, -2);
    }

    const QRect p1In = p1.adjusted(2, 2, -2, -2);
    const QRect meterRect = Edges(p1In.x(), p1In.y(), p1In.x() + p1In.width(), dBottom - 1);
    m_meter = std::make_unique<CBarMeter>(this, "8047");
    m_meter->Button().setGeometry(meterRect);
    try {
        m_meter->Button().LoadNamedBitmap(QStringLiteral("VuMeterBkGnd"), false);
    } catch (const CResourceException&) {
    }
    m_meter->SetUnlitColour(ColorRefToQColor(0xFFFF00));
    // COLORREF values hold red in the low byte, so the lit cells are six green, one yellow and
    // three red.
    m_meter->AddCells(6, ColorRefToQColor(0x00FF00));
    m_meter->AddCells(1, ColorRefToQColor(0x00FFFF));
    m_meter->AddCells(3, ColorRefToQColor(0x0000FF));
    const QRect cellArea = Edges(p1In.x(), p1In.y(), p1In.x() + p1In.width(), dBottom).adjusted(6, 6, -6, -6);
    const int n = m_meter->GetCellCount();
    // Sets aside 3 pixels per cell for gaps and centres the rounding remainder. For 10 cells in
    // 157 pixels, a is 127, c is 12 and the row starts 3 pixels in, with a cell every 15 pixels.
    const int a = cellArea.width() - 3 * n;
    const int c = a / n;
    int left = cellArea.x() + (a - n * c) / 2;
    for (int i = 0; i < n; ++i) {
        // Meter cells are stored relative to the meter's button, hence the shift from the bar's
        // coordinates.
        m_meter->Cell(i).m_rect =
            QRect(left, cellArea.y(), c, cellArea.height()).translated(-meterRect.topLeft());
        left += c + 3;
    }
    m_meter->Button().show();

    // The date fills the part of the middle pane below the meter.
    AddCellButton("8063", "MiscInfoBkGnd", kDate, false,
                  Edges(p1In.x(), dBottom, p1In.x() + p1In.width(), p1In.y() + p1In.height()));
    m_cells[kDate].m_rect.adjust(0, 2, 0, -2);
    AddCellButton("8066", "CustomerNameBkGnd", kClock, true, p2);
    m_cells[kClock].m_rect.adjust(6, 6, -6, -6);
    // Keeps later paints from creating the buttons again and tells Tick that m_meter exists.
    m_bLaidOut = 1;
}

void CStatusBarPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ColorRefToQColor(0xC0C0C0));
    if (m_bSetUp == 0) {
        return;
    }
    // Left until the first paint after Setup because PaneRect works from the widget's current
    // width and height.
    if (m_bLaidOut == 0) {
        LayOut();
    }
}

// Refreshes the clock and date on the first call and every tenth one after it, while the meter
// gets a chance on every call.
void CStatusBarPreview::Tick() {
    if (m_nTickCount == 0) {
        m_cells[kClock].m_strText = Formatted("%H:%M:%S");
        // Before the layout there is no such button; the text is stored all the same and appears
        // once the button is made.
        if (QWidget* clock = findChild<QWidget*>(QStringLiteral("8066"))) {
            // repaint() draws at once, so a new second is not held up in the event queue.
            clock->repaint();
        }
        const QString date = Formatted("%A, %m/%d/%y");
        // The date button is redrawn just when its text differs, in practice at midnight.
        if (date != m_cells[kDate].m_strText) {
            m_cells[kDate].m_strText = date;
            if (QWidget* button = findChild<QWidget*>(QStringLiteral("8063"))) {
                button->update();
            }
        }
    }
    m_nTickCount = (m_nTickCount + 1) % 10;
    // m_bLaidOut is tested first because m_meter is null until LayOut has run. A level that
    // arrives while a redraw is pending is passed over, and the next free tick takes the current
    // one.
    if (m_bLaidOut != 0 && !m_meter->Button().IsRedrawPending()) {
        m_meter->SetPosition(m_nMeterLevel);
    }
}
