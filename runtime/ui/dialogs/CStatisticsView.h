#pragma once

#include <string>
#include <vector>

#include <QFont>
#include <QScrollArea>

#include "platform/CTime.h"

class CStatistics;

// The statistics report on screen: the store's report lines in a fixed-pitch
// semibold font on a scrolling page. Filled once; it does not follow later
// counts. While a printed report runs it shows only a waiting line.
class CStatisticsView : public QScrollArea {
public:
    static constexpr const char* kPrintingText = "Printing statistics now, please try again later";

    explicit CStatisticsView(QWidget* parent = nullptr);
    ~CStatisticsView() override;

    // Builds the screen report at `now` under the store's lock, unless a
    // printed report is pending.
    void Fill(CStatistics& statistics, CTime now);

    const std::vector<std::string>& Lines() const { return m_lines; }
    bool IsPrinting() const { return m_printing; }
    // The widest line without its leading blanks, at least 120 characters
    // when under 80.
    int WidthInCharacters() const { return m_widthChars; }
    int ScrollWidth() const { return m_scrollWidth; }
    int ScrollHeight() const { return m_scrollHeight; }
    const QFont& ViewFont() const { return m_font; }

    // The report's font: "Courier New", 12 pixels, semibold, fixed pitch.
    static QFont ReportFont();

private:
    class CPage;

    QFont m_font;
    std::vector<std::string> m_lines;
    bool m_printing = false;
    int m_widthChars = 120;
    int m_scrollWidth = 100;
    int m_scrollHeight = 100;
    CPage* m_page = nullptr;
};
