#pragma once

#include <memory>
#include <vector>

#include <QColor>
#include <QListWidget>
#include <QRect>
#include <QString>

class QPainter;

// One object a row of an owner-drawn list stands for; the list owns it.
class CListEntry {
public:
    virtual ~CListEntry() = default;
};

// A column header drawn above an owner-drawn list: its text, colours and
// format (0x2000 left at the column's start, 0x2002 centred over its
// title's start, 0x2001 centred in the column; any other value is placed at
// the column's start).
struct CColumnHeader {
    QString text;
    QColor textColour = Qt::black;
    QColor background = Qt::white;
    int format = 0;
    QRect rect;  // set by SetColumnHeaders, in the header bar
};

// A list whose rows a subclass draws itself as tabbed text: every row holds
// an entry object (owned by the list), rows are kept sorted by the
// subclass's comparison, and the column headers stand in a bar above the
// list that the owner places.
//
// Drawing a row: PrepareItem formats the row; a selected row is filled
// black and its GetItemText drawn in white; any other row is filled white
// and drawn by DrawItemText.
class COwnerDrawListBox : public QListWidget {
public:
    explicit COwnerDrawListBox(QWidget* parent);
    ~COwnerDrawListBox() override;

    // Tab stops from character counts: each count n becomes n times the
    // list font's average character width times 8, divided by the average
    // character width of the application font, in pixels. They serve every
    // tabbed drawing and measuring of the list.
    void SetTabStops(const std::vector<int>& characterCounts);
    const std::vector<int>& TabStops() const { return m_tabStops; }
    // Tab stops in dialog units (a quarter of the application font's
    // average character width each), as the lists of the setup pages give them.
    void SetTabStopUnits(const std::vector<int>& dialogUnits);
    // The list's client width in dialog units.
    int ClientWidthUnits() const;
    // Places the headers over the columns the tab stops of the character
    // counts (taken as SetTabStops takes them) begin, in a bar of their own.
    void SetColumnHeaders(const std::vector<int>& characterCounts, std::vector<CColumnHeader> headers);
    // The bar the headers are drawn in; the owner puts it above the list.
    QWidget* HeaderBar() const { return m_headerBar; }
    const std::vector<CColumnHeader>& Headers() const { return m_headers; }

    // Adds an entry at its sorted place with the given text; its row.
    int AddEntry(std::unique_ptr<CListEntry> entry, const QString& text = QString());
    CListEntry* Entry(int row) const;
    // Removes every row and entry (each through DeleteItemObject).
    void ResetContent();

    // The width of a text drawn with the tab stops.
    int GetTabbedWidth(const QString& text) const;
    // Draws a text with the list's tab stops, tabs counted from `origin`;
    // the end of what was drawn.
    int DrawTabbed(QPainter& painter, int x, const QRect& row, const QString& text, int origin) const;

    // Draws one row; the item delegate calls it.
    void DrawItem(QPainter& painter, const QRect& rect, int row, bool selected, bool focused);

protected:
    // Lets the entry go (the base deletes it).
    virtual void DeleteItemObject(std::unique_ptr<CListEntry> entry);
    // Formats the row before it is drawn; the base keeps the row's text.
    virtual void PrepareItem(int row);
    // Draws the row normally in the painter's colours (the base: the text).
    virtual void DrawItemText(QPainter& painter, const QRect& rect);
    // The row's whole text (the base: the text).
    virtual QString GetItemText() const;
    // Orders two entries: below zero when a goes first (the base keeps the
    // order they were added in).
    virtual int CompareItem(const CListEntry& a, const CListEntry& b) const;

    // The text of the row being drawn.
    QString m_strText;
    // The largest width a row took so far.
    int m_nMaxExtent = 0;

private:
    std::vector<int> TabPixels(const std::vector<int>& characterCounts) const;

    std::vector<int> m_tabStops;
    std::vector<std::unique_ptr<CListEntry>> m_entries;
    std::vector<CColumnHeader> m_headers;
    QWidget* m_headerBar;
};
