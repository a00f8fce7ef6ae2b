/*
 * Fills a list widget from the messages held by the key's function object and reports which one is
 * picked. Setup adds items in stored order, so a widget row doubles as an index into the stored
 * messages: GetSelection's result can go straight to GetMessageText.
 */
#include "runtime/ui/keys/CTddListKey.h"

#include <QListWidget>
#include <QRect>
#include <QString>

#include "model/functions/CE911TddMessageList.h"
#include "platform/Cp1252.h"

namespace {

const CE911TddMessageList* MessagesOf(const CData* function) {
    // Null for a key without a function as well as for one of another type.
    return dynamic_cast<const CE911TddMessageList*>(function);
}

}  // namespace

CTddListKey::~CTddListKey() {
    delete m_pList.data();
}

int CTddListKey::Setup(int initialValue, QWidget* parentView) {
    CScreenKey::Setup(initialValue, parentView);
    const CE911TddMessageList* messages = MessagesOf(Function());
    if (messages == nullptr) {
        return 0;
    }
    if (m_nReady != 0 && parentView != nullptr) {
        // A repeated Setup rebuilds the list from the current messages, which drops the selection.
        delete m_pList.data();
        m_pList = new QListWidget(parentView);
        m_pList->setObjectName(QString::number(kListId));
        m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
        m_pList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        for (const std::string& message : messages->m_messages) {
            // Only the displayed copy is converted to UTF-8; GetMessageText returns the stored
            // bytes.
            m_pList->addItem(QString::fromStdString(Cp1252ToUtf8(message)));
        }
        const CRect& face = m_up.face;
        m_pList->setGeometry(QRect(face.left, face.top, face.Width(), face.Height()));
        m_pList->show();
    }
    return m_nReady;
}

void CTddListKey::Paint(CCanvas* /*canvas*/) {
    if (m_pList != nullptr) {
        m_pList->update();
    }
}

int CTddListKey::GetSelection() const {
    if (m_pList == nullptr) {
        return -1;
    }
    const QList<QListWidgetItem*> selected = m_pList->selectedItems();
    return selected.isEmpty() ? -1 : m_pList->row(selected.front());
}

std::string CTddListKey::GetMessageText(int row) const {
    const CE911TddMessageList* messages = MessagesOf(Function());
    // With three messages, rows 0 to 2 pass; the -1 of an empty selection yields an empty string.
    if (messages == nullptr || row < 0 || static_cast<size_t>(row) >= messages->m_messages.size()) {
        return {};
    }
    return messages->m_messages[static_cast<size_t>(row)];
}

QListWidget* CTddListKey::GetList() const {
    return m_pList;
}
