#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QPointer>
#include <QString>

#include "runtime/ui/keys/CScreenKey.h"

class QTreeWidget;
class QTreeWidgetItem;

// The base of the key views that show a report list (rows of columns) over
// the key's up face: the list is a child of the screen view, named by the
// key's place (y | x << 16), and owned by the key. Column widths are given
// in letters "M" (see SetListFont). Main thread only.
class CReportListKey : public CScreenKey {
public:
    // The list's background and text background where a key asks for it.
    static constexpr unsigned kGreyBack = 0xC0C0C0;
    // The width of "M" taken when a font measures nothing.
    static constexpr int kUnmeasuredLetter = 12;

    struct Column {
        QString title;
        int width = 0;
        Qt::Alignment alignment = Qt::AlignLeft;
    };

    using CScreenKey::CScreenKey;
    // Deletes the list when the screen view has not done so already.
    ~CReportListKey() override;

    // The list paints itself; the key draws nothing under it.
    void Paint(CCanvas* canvas) override;

    // The list's column titles, left to right; empty without a list.
    std::vector<std::string> ColumnTitles() const;
    // The text of a row's column; empty when there is none.
    std::string CellText(int row, int column) const;
    int RowCount() const;
    QTreeWidget* GetList() const;

    // The width of the letter "M" in a widget's font, 12 when it measures
    // nothing.
    static int LetterWidth(const QWidget& widget);
    // Texts of the configuration (Windows-1252) to the screen and back.
    static QString ToQt(std::string_view text);
    static std::string FromQt(const QString& text);

protected:
    // Deletes an earlier list and makes a new hidden one under the parent,
    // with rows selected whole; `singleSelection` allows one row at most.
    QTreeWidget* MakeList(QWidget* parentView, bool singleSelection);
    // Gives the list its font; returns the width of "M" its columns are
    // measured in: the wider of the list's first font and this one, so a
    // column of n letters holds n letters of either.
    int SetListFont(const QFont& font);
    void SetColumns(const std::vector<Column>& columns);
    // Moves the list over the up face (one pixel less each way) and shows it.
    void PlaceOnFace();
    // The grey background and text background, black text.
    void SetGreyBack();
    // The row index a row of this first text takes in a list kept sorted by
    // its first column (letter case ignored), after any equal ones.
    int SortedRow(const QString& first) const;
    QTreeWidgetItem* Row(int row) const;
    // A cell's text, aligned as its column.
    void SetCell(QTreeWidgetItem& item, int column, const QString& text) const;

    // The list is a child of the screen view, which deletes it when it goes
    // first.
    QPointer<QTreeWidget> m_pList;
    std::vector<Qt::Alignment> m_alignments;
};
