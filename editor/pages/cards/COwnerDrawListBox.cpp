/*
 * Draws a list's rows as tabbed text and keeps one entry object for each row added through
 * AddEntry, at the same index in m_entries. Painting goes from the delegate to DrawItem, which
 * lets PrepareItem format the row and then draws it through DrawTabbed. GetTabbedWidth walks the
 * text by the same rules and tab stops, which is how the headers can be placed over the columns.
 * Rows must be added and removed through AddEntry and ResetContent, or rows and entries fall out
 * of step.
 */
#include "editor/pages/cards/COwnerDrawListBox.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Hands the drawing of every row to the list.
class CDrawDelegate : public QStyledItemDelegate {
public:
    explicit CDrawDelegate(COwnerDrawListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // DrawItem changes the font and the pen of a painter the view uses for other rows too, so
        // its state is put back afterwards.
        painter->save();
        m_list->DrawItem(*painter, option.rect, index.row(), (option.state & QStyle::State_Selected) != 0,
                         (option.state & QStyle::State_HasFocus) != 0);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        // The row is as wide as the viewport whatever its text, so the background fill reaches
        // across the list.
        return {m_list->viewport()->width(), option.fontMetrics.height() + 2};
    }

private:
    COwnerDrawListBox* m_list;
};

// The bar above the list that draws the column headers.
class CHeaderBar : public QWidget {
public:
    CHeaderBar(const COwnerDrawListBox* list, QWidget* parent) : QWidget(parent), m_list(list) {}

    QSize sizeHint() const override {
        int height = 0;
        for (const CColumnHeader& header : m_list->Headers()) {
            // QRect::bottom() is the last row of pixels inside: a header 15 high at the top has
            // bottom 14 and needs a bar of 15. Without headers the height is 0.
            height = std::max(height, header.rect.bottom() + 1);
        }
        return {m_list->width(), height};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QFont font = m_list->font();
        // The same enlargement as in SetColumnHeaders; the rectangles were measured with that font
        // and the titles would not fit them in another.
        font.setPixelSize(QFontMetrics(font).height() + 1);
        painter.setFont(font);
        for (const CColumnHeader& header : m_list->Headers()) {
            painter.fillRect(header.rect, header.background);
            painter.setPen(header.textColour);
            painter.drawText(header.rect, Qt::TextWordWrap, header.text);
        }
    }

private:
    const COwnerDrawListBox* m_list;
};

}  // namespace

// The bar is a child of the list's parent and not of the list, so the owner can lay it out beside
// the list.
COwnerDrawListBox::COwnerDrawListBox(QWidget* parent)
    : QListWidget(parent), m_headerBar(new CHeaderBar(this, parent)) {
    // setItemDelegate does not take ownership; the delegate goes with the list because the list is
    // its parent.
    setItemDelegate(new CDrawDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    m_headerBar->hide();
}

COwnerDrawListBox::~COwnerDrawListBox() {
    // Emptying the list tells nobody: its owner may be half gone.
    blockSignals(true);
    // The subclass part is already destroyed here, so DeleteItemObject means this class's version.
    // A subclass whose own version must run has to empty the list in its own destructor.
    ResetContent();
}

std::vector<int> COwnerDrawListBox::TabPixels(const std::vector<int>& characterCounts) const {
    const int average = QFontMetrics(font()).averageCharWidth();
    const int base = std::max(1, QFontMetrics(QApplication::font()).averageCharWidth());
    std::vector<int> pixels;
    for (int count : characterCounts) {
        // Multiplied before dividing, to lose less to whole numbers: 10 characters at 7 pixels
        // with a base of 6 give 560 / 6 = 93 pixels.
        pixels.push_back(count * average * 8 / base);
    }
    return pixels;
}

// Headers already placed keep their rectangles; SetColumnHeaders has to run again to move them.
void COwnerDrawListBox::SetTabStops(const std::vector<int>& characterCounts) {
    m_tabStops = TabPixels(characterCounts);
    viewport()->update();
}

namespace {

int DialogBaseUnit() {
    return std::max(1, QFontMetrics(QApplication::font()).averageCharWidth());
}

}  // namespace

void COwnerDrawListBox::SetTabStopUnits(const std::vector<int>& dialogUnits) {
    m_tabStops.clear();
    for (int units : dialogUnits) {
        // 30 units with a base of 7 give 210 / 4 = 52 pixels.
        m_tabStops.push_back(units * DialogBaseUnit() / 4);
    }
    viewport()->update();
}

int COwnerDrawListBox::ClientWidthUnits() const {
    // The reverse of SetTabStopUnits: 204 pixels with a frame of 2 leave 200, and 800 / 7 gives
    // 114 units. A visible scroll bar is not taken off.
    return (width() - 2 * frameWidth()) * 4 / DialogBaseUnit();
}

void COwnerDrawListBox::SetColumnHeaders(const std::vector<int>& characterCounts,
                                         std::vector<CColumnHeader> headers) {
    m_headers = std::move(headers);
    if (m_headers.empty()) {
        m_headerBar->hide();
        return;
    }
    // GetTabbedWidth reads m_tabStops, so the headers' stops are put there while measuring.
    const std::vector<int> saved = m_tabStops;
    m_tabStops = TabPixels(characterCounts);
    QFont font = this->font();
    font.setPixelSize(QFontMetrics(font).height() + 1);
    const QFontMetrics metrics(font);
    // The same 2 pixels by which DrawItem indents the row text, plus the frame, as the bar has
    // none of the list's border.
    const int left = frameWidth() + 2;
    for (size_t i = 0; i < m_headers.size(); ++i) {
        CColumnHeader& header = m_headers[i];
        // Header i stands over column i, which begins at tab stop i + 1 (the
        // rows start with a tab); over stop i it would stand a column early
        // and run into its neighbour.
        const QString prefix(static_cast<qsizetype>(i + 1), QLatin1Char('\t'));
        // b is where the column begins, c where its title ends and w the column's width. With
        // stops 50, 120 and 200 and a first title 40 wide, b is 50, c is 90 and w is 70.
        const int b = GetTabbedWidth(prefix);
        const int c = GetTabbedWidth(prefix + header.text);
        const int w = GetTabbedWidth(prefix + QLatin1Char('\t')) - b;
        QRect rect =
            metrics.boundingRect(QRect(0, 0, std::max(1, width()), 1000), Qt::TextWordWrap, header.text);
        int offset = b;
        if (header.format == 0x2000) {
            offset = 0;
        } else if (header.format == 0x2002) {
            // Moves the title left by a quarter of its width, in that example from 50 to 40, but
            // not beyond the start of the row.
            offset = std::max(0, b - (c - b) / 4);
        } else if (header.format == 0x2001) {
            rect.setWidth(w);
        }
        rect.moveTo(left + offset, 0);
        header.rect = rect;
    }
    // Stops set earlier for the rows come back; a list that had none keeps those of the headers.
    m_tabStops = saved.empty() ? m_tabStops : saved;
    m_headerBar->show();
    // The bar's size hint is worked out from the rectangles, so the layout is told once they are
    // set.
    m_headerBar->updateGeometry();
    m_headerBar->update();
}

int COwnerDrawListBox::AddEntry(std::unique_ptr<CListEntry> entry, const QString& text) {
    int row = static_cast<int>(m_entries.size());
    // Searches from the end and stops at the first entry that does not sort after the new one, so
    // equal entries keep the order they were added in. With 1, 3, 3 present, a 2 goes to row 1 and
    // another 3 to row 3. The entry must not be null.
    while (row > 0 && CompareItem(*entry, *m_entries[static_cast<size_t>(row) - 1]) < 0) {
        --row;
    }
    m_entries.insert(m_entries.begin() + row, std::move(entry));
    insertItem(row, text);
    return row;
}

CListEntry* COwnerDrawListBox::Entry(int row) const {
    return row >= 0 && row < static_cast<int>(m_entries.size()) ? m_entries[static_cast<size_t>(row)].get()
                                                                : nullptr;
}

void COwnerDrawListBox::ResetContent() {
    // The rows go before the entries they stand for.
    clear();
    // The entries are moved out first, so an overridden DeleteItemObject that looks at the list
    // finds it already empty.
    std::vector<std::unique_ptr<CListEntry>> entries = std::move(m_entries);
    m_entries.clear();
    for (auto& entry : entries) {
        DeleteItemObject(std::move(entry));
    }
    m_nMaxExtent = 0;
}

int COwnerDrawListBox::GetTabbedWidth(const QString& text) const {
    // A tab moves to the first stop beyond the current point, or one
    // average character width on when no stop is left.
    const QFontMetrics metrics(font());
    int x = 0;
    int start = 0;
    for (int i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == QLatin1Char('\t')) {
            x += metrics.horizontalAdvance(text.mid(start, i - start));
            if (i < text.size()) {
                // The search needs rising stops and takes one strictly beyond x. With stops 50 and
                // 100, a tab after 20 pixels leads to 50, but a tab after exactly 50 leads to 100.
                const auto next = std::upper_bound(m_tabStops.begin(), m_tabStops.end(), x);
                x = next != m_tabStops.end() ? *next : x + metrics.averageCharWidth();
            }
            start = i + 1;
        }
    }
    return x;
}

// The stops count from origin, while x is a position in the painter: with origin 2 a stop of 50
// lies at 52. The painter must already have the list's font, since the widths are measured with
// it.
int COwnerDrawListBox::DrawTabbed(QPainter& painter, int x, const QRect& row, const QString& text,
                                  int origin) const {
    const QFontMetrics metrics(font());
    const int baseline = row.top() + (row.height() - metrics.height()) / 2 + metrics.ascent();
    int start = 0;
    for (int i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == QLatin1Char('\t')) {
            const QString piece = text.mid(start, i - start);
            painter.drawText(x, baseline, piece);
            x += metrics.horizontalAdvance(piece);
            if (i < text.size()) {
                const auto next = std::upper_bound(m_tabStops.begin(), m_tabStops.end(), x - origin);
                x = next != m_tabStops.end() ? origin + *next : x + metrics.averageCharWidth();
            }
            start = i + 1;
        }
    }
    return x;
}

void COwnerDrawListBox::DrawItem(QPainter& painter, const QRect& rect, int row, bool selected, bool focused) {
    if (count() == 0 || row < 0 || row >= count()) {
        return;
    }
    painter.setFont(font());
    // Set before PrepareItem, which may replace it with the text it formats.
    m_strText = item(row)->text();
    PrepareItem(row);
    QRect moved = rect;
    moved.setLeft(rect.left() + 2);
    if (selected) {
        painter.fillRect(rect, Qt::black);
        painter.setPen(Qt::white);
        DrawTabbed(painter, moved.left(), moved, GetItemText(), moved.left());
    } else {
        painter.fillRect(rect, Qt::white);
        painter.setPen(Qt::black);
        DrawItemText(painter, moved);
    }
    if (focused) {
        painter.setPen(QPen(selected ? Qt::white : Qt::black, 1, Qt::DotLine));
        // One pixel is taken off because a one-pixel outline is drawn just past the right and
        // bottom edges of its rectangle.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

// The entry is deleted when the parameter ends; an override can keep it by moving it elsewhere.
void COwnerDrawListBox::DeleteItemObject(std::unique_ptr<CListEntry>) {}

void COwnerDrawListBox::PrepareItem(int) {}

void COwnerDrawListBox::DrawItemText(QPainter& painter, const QRect& rect) {
    DrawTabbed(painter, rect.left(), rect, m_strText, rect.left());
}

QString COwnerDrawListBox::GetItemText() const {
    return m_strText;
}

int COwnerDrawListBox::CompareItem(const CListEntry&, const CListEntry&) const {
    // A zero stops AddEntry's search at once, so each new entry goes to the end.
    return 0;
}
