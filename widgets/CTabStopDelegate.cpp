/*
 * Paints an item in two passes: the style draws the background and everything else but the text,
 * then the text goes on top with the owner's tab stops. The stops are asked for at each paint, so
 * they can follow the option's font.
 */
#include "widgets/CTabStopDelegate.h"

#include <utility>

#include <QApplication>
#include <QPainter>
#include <QTextOption>

CTabStopDelegate::CTabStopDelegate(Stops stops, QObject* parent)
    : QStyledItemDelegate(parent), m_stops(std::move(stops)) {}

void CTabStopDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    // With the text left in, the style would draw it too, without these tab stops.
    item.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    QTextOption layout(Qt::AlignLeft | Qt::AlignVCenter);
    layout.setTabArray(m_stops(option));
    layout.setWrapMode(QTextOption::NoWrap);
    painter->save();
    painter->setPen(item.palette.color(
        (option.state & QStyle::State_Selected) != 0 ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRectF(option.rect.adjusted(2, 0, -2, 0)), text, layout);
    painter->restore();
}

QSize CTabStopDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Only the width is replaced; the height stays the base delegate's.
    if (m_width) {
        size.setWidth(m_width());
    }
    return size;
}
