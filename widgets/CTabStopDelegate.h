#pragma once

#include <functional>

#include <QList>
#include <QStyledItemDelegate>

// Draws a list line's text with its tabs expanded to tab stops, as a list
// box with tab stops shows it, on the view's own item background.
class CTabStopDelegate : public QStyledItemDelegate {
public:
    // The tab stops in pixels for an item drawn with `option` (its font).
    using Stops = std::function<QList<qreal>(const QStyleOptionViewItem& option)>;

    CTabStopDelegate(Stops stops, QObject* parent);

    // Makes every line `width()` pixels wide (the list's horizontal extent,
    // so that it scrolls sideways to it); by default a line is as wide as
    // the base delegate measures it.
    void SetLineWidth(std::function<int()> width) { m_width = std::move(width); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Stops m_stops;
    std::function<int()> m_width;
};
