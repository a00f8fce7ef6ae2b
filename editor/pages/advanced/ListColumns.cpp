/*
 * Sizes a list's columns in proportion to given shares, once at the call and again at each
 * viewport resize through an event filter.
 */
#include "editor/pages/advanced/ListColumns.h"

#include <numeric>
#include <utility>

#include <QEvent>
#include <QTreeWidget>

namespace {

// Watches the list's viewport and spreads its width over the columns.
class CColumnShares : public QObject {
public:
    // The list is the QObject parent, so the watcher is deleted with it and needs no other owner.
    CColumnShares(QTreeWidget* list, std::vector<int> shares)
        : QObject(list), m_list(list), m_shares(std::move(shares)) {}

    void Apply() const {
        const int total = std::accumulate(m_shares.begin(), m_shares.end(), 0);
        const int width = m_list->viewport()->width();
        if (total <= 0 || width <= 0) {
            return;
        }
        for (size_t i = 0; i < m_shares.size(); ++i) {
            // The division rounds down: shares 2, 1, 1 of 401 pixels give 200, 100 and 100,
            // leaving one pixel over.
            m_list->setColumnWidth(static_cast<int>(i), width * m_shares[i] / total);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            Apply();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTreeWidget* m_list;
    std::vector<int> m_shares;
};

}  // namespace

void ShareListColumns(QTreeWidget* list, std::vector<int> shares) {
    auto* watcher = new CColumnShares(list, std::move(shares));
    list->viewport()->installEventFilter(watcher);
    watcher->Apply();
}
