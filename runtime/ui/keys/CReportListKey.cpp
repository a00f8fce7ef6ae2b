/*
 * Wraps a Qt tree widget as a flat list lying over a key's face, for keys that show rows instead
 * of drawing themselves. A derived key runs the base set-up, makes the list, sets its font, then
 * its columns and rows, and places it on the face. The guarded pointer to the widget turns null
 * when the screen view deletes the widget first, which is why it is checked before use.
 */
#include "runtime/ui/keys/CReportListKey.h"

#include <algorithm>

#include <QFontMetrics>
#include <QHeaderView>
#include <QPalette>
#include <QTreeWidget>

#include "platform/Cp1252.h"

CReportListKey::~CReportListKey() {
    // The pointer is null by now if the view has deleted the list, and deleting null does nothing.
    delete m_pList.data();
}

void CReportListKey::Paint(CCanvas* /*canvas*/) {}

QString CReportListKey::ToQt(std::string_view text) {
    return QString::fromStdString(Cp1252ToUtf8(text));
}

std::string CReportListKey::FromQt(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

int CReportListKey::LetterWidth(const QWidget& widget) {
    const int width = QFontMetrics(widget.font()).horizontalAdvance(QLatin1Char('M'));
    return width > 0 ? width : kUnmeasuredLetter;
}

QTreeWidget* CReportListKey::MakeList(QWidget* parentView, bool singleSelection) {
    delete m_pList.data();
    m_pList = new QTreeWidget(parentView);
    m_pList->hide();
    // The mask keeps y in the low half, so that it cannot spill into x: a key at x 10, y 20 gives
    // 10 * 65536 + 20 = 655380.
    m_pList->setObjectName(QString::number((m_nY & 0xFFFF) | (m_nX << 16)));
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setSelectionMode(singleSelection ? QAbstractItemView::SingleSelection
                                              : QAbstractItemView::ExtendedSelection);
    m_pList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return m_pList;
}

int CReportListKey::SetListFont(const QFont& font) {
    if (m_pList == nullptr) {
        return kUnmeasuredLetter;
    }
    // Measured before setFont, which replaces the font this width belongs to.
    const int first = LetterWidth(*m_pList);
    m_pList->setFont(font);
    return std::max(first, LetterWidth(*m_pList));
}

void CReportListKey::SetColumns(const std::vector<Column>& columns) {
    if (m_pList == nullptr) {
        return;
    }
    m_pList->setColumnCount(static_cast<int>(columns.size()));
    QStringList titles;
    for (const Column& column : columns) {
        titles << column.title;
    }
    m_pList->setHeaderLabels(titles);
    // Kept for SetCell, which aligns cells one by one; so the columns have to be set before the
    // rows are filled.
    m_alignments.clear();
    for (size_t i = 0; i < columns.size(); ++i) {
        const int n = static_cast<int>(i);
        m_pList->setColumnWidth(n, columns[i].width);
        m_pList->headerItem()->setTextAlignment(n, columns[i].alignment | Qt::AlignVCenter);
        m_alignments.push_back(columns[i].alignment | Qt::AlignVCenter);
    }
}

void CReportListKey::PlaceOnFace() {
    if (m_pList == nullptr) {
        return;
    }
    // The face is computed by the base set-up, which must have run by now.
    const CRect& face = m_up.face;
    m_pList->setGeometry(face.left, face.top, face.Width() - 1, face.Height() - 1);
    m_pList->show();
}

void CReportListKey::SetGreyBack() {
    if (m_pList == nullptr) {
        return;
    }
    const QColor grey(QRgb{kGreyBack});
    QPalette palette = m_pList->palette();
    palette.setColor(QPalette::Base, grey);
    palette.setColor(QPalette::AlternateBase, grey);
    palette.setColor(QPalette::Window, grey);
    palette.setColor(QPalette::Text, Qt::black);
    m_pList->setPalette(palette);
}

int CReportListKey::SortedRow(const QString& first) const {
    int row = 0;
    // Stepping over equal texts puts a new row behind them: in "Adams", "Baker", "Cole" a new
    // "baker" gets row 2, and a text after all others gets the row count.
    while (row < RowCount() && Row(row)->text(0).compare(first, Qt::CaseInsensitive) <= 0) {
        ++row;
    }
    return row;
}

QTreeWidgetItem* CReportListKey::Row(int row) const {
    if (m_pList == nullptr || row < 0 || row >= m_pList->topLevelItemCount()) {
        return nullptr;
    }
    return m_pList->topLevelItem(row);
}

void CReportListKey::SetCell(QTreeWidgetItem& item, int column, const QString& text) const {
    item.setText(column, text);
    // A column without a stored alignment still gets its text.
    if (column >= 0 && static_cast<size_t>(column) < m_alignments.size()) {
        item.setTextAlignment(column, m_alignments[static_cast<size_t>(column)]);
    }
}

std::vector<std::string> CReportListKey::ColumnTitles() const {
    std::vector<std::string> titles;
    if (m_pList != nullptr) {
        for (int i = 0; i < m_pList->columnCount(); ++i) {
            titles.push_back(FromQt(m_pList->headerItem()->text(i)));
        }
    }
    return titles;
}

std::string CReportListKey::CellText(int row, int column) const {
    const QTreeWidgetItem* item = Row(row);
    return item != nullptr ? FromQt(item->text(column)) : std::string();
}

int CReportListKey::RowCount() const {
    return m_pList != nullptr ? m_pList->topLevelItemCount() : 0;
}

QTreeWidget* CReportListKey::GetList() const {
    return m_pList;
}
