/*
 * Fills a list widget with names in sorted order, each item holding its id, and reads the id back
 * by row.
 */
#include "runtime/ui/dialogs/NameSelectList.h"

#include <algorithm>

#include <QListWidget>

#include "platform/Cp1252.h"

namespace {

QString Shown(const std::string& name) {
    return QString::fromStdString(Cp1252ToUtf8(name));
}

}  // namespace

void FillNameSelectList(QListWidget& list, std::vector<std::pair<std::string, uint16_t>> names,
                        const std::string& current) {
    // Compares the converted names, the same text the list shows; equal names keep the order they
    // came in.
    std::stable_sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
        return Shown(a.first).compare(Shown(b.first), Qt::CaseInsensitive) < 0;
    });
    list.clear();
    for (const auto& [name, id] : names) {
        auto* item = new QListWidgetItem(Shown(name), &list);
        item->setData(Qt::UserRole, id);
    }
    const QString prefix = Shown(current);
    for (int row = 0; row < list.count(); ++row) {
        // An empty current name is a prefix of every text, so row 0 is then selected.
        if (list.item(row)->text().startsWith(prefix, Qt::CaseInsensitive)) {
            list.setCurrentRow(row);
            list.scrollToItem(list.item(row));
            return;
        }
    }
}

uint16_t NameSelectId(const QListWidget& list, int row) {
    const QListWidgetItem* item = list.item(row);
    // A row without an item, such as -1, gives 0.
    return item == nullptr ? 0 : static_cast<uint16_t>(item->data(Qt::UserRole).toUInt());
}
