/*
 * Copies a statistics report into a list of lines and paints them on a white page inside a scroll
 * area. Fill takes the lines while it holds the store's lock, then derives the page size from the
 * longest line and the number of lines. Painting works from the copy alone, so it needs no lock
 * and no access to the store.
 */
#include "runtime/ui/dialogs/CStatisticsView.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include "runtime/core/statistics/CStatistics.h"

namespace {

constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr const char* kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kMargin = 5;

}  // namespace

// The page the lines are drawn on, as large as the scroll sizes.
class CStatisticsView::CPage : public QWidget {
public:
    explicit CPage(CStatisticsView& view) : QWidget(&view), m_view(view) {
        setObjectName(QStringLiteral("IDC_STATISTICS_PAGE"));
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, Qt::white);
        setPalette(colours);
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        QPainter painter(this);
        painter.setFont(m_view.m_font);
        painter.setPen(Qt::black);
        const QFontMetrics metrics(m_view.m_font);
        const int lineHeight = metrics.boundingRect(QLatin1String(kCapitals)).height();
        int y = kMargin;
        // Copies the line, because the newlines and blanks are cut off below while the stored text
        // must stay whole for later paints and for Lines().
        for (std::string line : m_view.m_lines) {
            if (line.empty()) {
                y += lineHeight;
                continue;
            }
            // Newlines inside a line become vertical space. For "\nTotal\n\n" the leading one
            // moves y down one line, "Total" is drawn, and the two trailing ones make y advance
            // three lines.
            size_t lead = 0;
            while (lead < line.size() && line[lead] == '\n') {
                ++lead;
            }
            y += static_cast<int>(lead) * lineHeight;
            line.erase(0, lead);
            int trailing = 0;
            // Counted before the trimming below, which removes these newlines together with
            // blanks.
            for (size_t i = line.size(); i > 1 && line[i - 1] == '\n'; --i) {
                ++trailing;
            }
            while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())) != 0) {
                line.pop_back();
            }
            // drawText expects the baseline, so the ascent is added to the top of the line.
            painter.drawText(kMargin, y + metrics.ascent(),
                             QString::fromLatin1(line.data(), static_cast<int>(line.size())));
            y += (trailing + 1) * lineHeight;
        }
    }

private:
    CStatisticsView& m_view;
};

CStatisticsView::CStatisticsView(QWidget* parent) : QScrollArea(parent), m_font(ReportFont()) {
    setObjectName(QStringLiteral("IDC_STATISTICS_VIEW"));
    setFrameShape(QFrame::Box);
    setFocusPolicy(Qt::NoFocus);
    m_page = new CPage(*this);
    setWidget(m_page);
    // The page keeps the size that Fill gives it; a resizable page would be stretched to the
    // viewport.
    setWidgetResizable(false);
}

CStatisticsView::~CStatisticsView() = default;

QFont CStatisticsView::ReportFont() {
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(12);
    font.setWeight(QFont::DemiBold);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    return font;
}

void CStatisticsView::Fill(CStatistics& statistics, CTime now) {
    m_lines.clear();
    m_widthChars = 0;
    // True means a printed report is pending and no lock was taken, so only the other branch calls
    // Unlock.
    if (statistics.LockUnlessPrinting()) {
        m_printing = true;
        m_lines.emplace_back(kPrintingText);
        m_widthChars = 120;
    } else {
        m_printing = false;
        statistics.BuildReport(now, false, false);
        const int count = statistics.GetLineCount();
        for (int i = 0; i < count; ++i) {
            std::string line = statistics.GetReportLine(i);
            const size_t first = line.find_first_not_of(' ');
            // Leading blanks are not counted, and a line of blanks only counts as 0.
            const int width = first == std::string::npos ? 0 : static_cast<int>(line.size() - first);
            m_widthChars = std::max(m_widthChars, width);
            m_lines.push_back(std::move(line));
        }
        statistics.Unlock();
        // A report of 79 characters is widened to 120, while one of 80 stays at 80.
        if (m_widthChars < 80) {
            m_widthChars = 120;
        }
    }
    const QFontMetrics metrics(m_font);
    const int extent = metrics.horizontalAdvance(QLatin1String(kAlphabet));
    // The alphabet has 52 letters, so extent / 52 is the mean letter width. Multiplying first
    // keeps the fraction: 120 characters with an extent of 370 give 122 * 370 / 52 = 868, where a
    // width rounded down to 7 would give 854.
    m_scrollWidth = std::max(100, (m_widthChars + 2) * extent / 52);
    // Allows two text heights for a line, which leaves room for the newlines that paintEvent turns
    // into space.
    m_scrollHeight = std::max(100, 2 * metrics.height() * static_cast<int>(m_lines.size()));
    m_page->resize(m_scrollWidth, m_scrollHeight);
    // A resize to the same size repaints nothing, so the new lines need their own request.
    m_page->update();
}
