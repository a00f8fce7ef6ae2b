/*
 * Shows one database table as a sorted list and carries out adding, editing and deleting on it.
 * What differs between tables comes from the functions in m_spec, so this code handles entries
 * only as CObject pointers and 16-bit keys. Each row stores its entry's pointer; a selected row is
 * turned back into entry and key through keyOf before anything is changed. The database is changed
 * only after the dialog or the question is confirmed, and the list is adjusted row by row rather
 * than refilled.
 */
#include "editor/pages/efj/CEFJTablePage.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "editor/pages/engine/PageMessages.h"
#include "editor/pages/function/FunctionPageUtils.h"
#include "platform/CMessageBox.h"
#include "widgets/AddControl.h"

namespace {

CObject* EntryOf(const QTreeWidgetItem* item) {
    // The pointer was stored as a void pointer made from a CObject pointer, so it must be cast
    // back to exactly that type.
    return static_cast<CObject*>(item->data(0, Qt::UserRole).value<void*>());
}

}  // namespace

CEFJTablePage::CEFJTablePage(const CEFJTableSpec& spec, CEFJDatabase& efj)
    : CPropertyPage(spec.templateId, QString::fromLatin1(spec.caption)), m_spec(spec), m_efj(efj) {}

void CEFJTablePage::OnInitDialog() {
    auto* layout = new QVBoxLayout(this);
    // Comes before the list is made so that a derived page's controls stand above it.
    AddOwnControls(layout);
    m_pList = AddControl<QTreeWidget>(this, QByteArray::number(m_spec.listId).constData());
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList titles;
    for (const auto& column : m_spec.columns) {
        titles << QString::fromLatin1(column.title);
    }
    m_pList->setHeaderLabels(titles);
    const int unit = GetTextWidthOfM(m_pList);
    for (size_t i = 0; i < m_spec.columns.size(); ++i) {
        // Widths scale with the font: 10 units at an M of 12 pixels make 120.
        m_pList->setColumnWidth(static_cast<int>(i), m_spec.columns[i].units * unit);
        if (m_spec.columns[i].centred) {
            m_pList->headerItem()->setTextAlignment(static_cast<int>(i), Qt::AlignHCenter);
        }
    }
    // With sorting on, rows added later go to their sorted place. The comparison is by text, which
    // is why keys need zero padding: "10" would otherwise come before "2".
    m_pList->setSortingEnabled(true);
    m_pList->sortByColumn(0, Qt::AscendingOrder);
    layout->addWidget(m_pList);
    auto* buttons = new QHBoxLayout;
    const std::pair<int, const char*> made[] = {{kAddId, "Add"}, {kEditId, "Edit"}, {kDeleteId, "Delete"}};
    for (const auto& [buttonId, text] : made) {
        // Each button's lambda captures its own copy of the id, which is still there after the
        // loop has ended.
        const int id = buttonId;
        auto* button =
            AddControl<QPushButton>(this, QByteArray::number(id).constData(), QString::fromLatin1(text));
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, id] {
            if (id == kAddId) {
                OnAdd();
            } else if (id == kEditId) {
                OnEdit();
            } else {
                OnDelete();
            }
        });
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    for (const auto& [key, entry] : m_spec.entries(m_efj)) {
        AddRow(key, entry);
    }
}

void CEFJTablePage::AddRow(uint16_t key, CObject* entry) {
    auto* item = new QTreeWidgetItem;
    item->setData(0, Qt::UserRole, QVariant::fromValue<void*>(entry));
    // The texts are set before the item joins the list, so it is sorted by its real key and not as
    // an empty row.
    ShowRow(item, key, *entry);
    m_pList->addTopLevelItem(item);
}

// rowTexts must give no more texts than there are columns, since each position also indexes
// m_spec.columns.
void CEFJTablePage::ShowRow(QTreeWidgetItem* item, uint16_t key, const CObject& entry) {
    const QStringList texts = m_spec.rowTexts(m_efj, key, entry);
    for (int i = 0; i < texts.size(); ++i) {
        item->setText(i, texts[i]);
        if (m_spec.columns[static_cast<size_t>(i)].centred) {
            item->setTextAlignment(i, Qt::AlignHCenter);
        }
    }
}

CObject* CEFJTablePage::SelectedEntry(QTreeWidgetItem** item, uint16_t* key) {
    const int row = GetSingleSelection(m_pList);
    if (row < 0) {
        return nullptr;
    }
    *item = m_pList->topLevelItem(row);
    CObject* entry = EntryOf(*item);
    // Looks the pointer up in the table, so a row whose entry the table does not hold is ignored.
    // The key is written only on success.
    const auto held = m_spec.keyOf(m_efj, entry);
    if (!held) {
        return nullptr;
    }
    *key = *held;
    return entry;
}

void CEFJTablePage::OnAdd() {
    CEFJEntryDlg dialog(m_spec.dialogId, QString::fromLatin1(m_spec.addCaption), m_spec.fields, m_efj, false,
                        m_spec.defaults(), this);
    dialog.SetDuplicateCheck(
        [this](int64_t key) {
            // Compares with the full typed number, before it is narrowed to 16 bits.
            for (const auto& [held, entry] : m_spec.entries(m_efj)) {
                if (held == key) {
                    return true;
                }
            }
            return false;
        },
        m_spec.duplicateMessage);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    CObject* entry = m_spec.add(m_efj, dialog.Values());
    if (entry != nullptr) {
        // The key field's range has to stay within 0 to 65535, because the cast would turn 65537
        // into 1.
        AddRow(static_cast<uint16_t>(dialog.Values()[0].number), entry);
    }
}

void CEFJTablePage::OnEdit() {
    QTreeWidgetItem* item = nullptr;
    uint16_t key = 0;
    CObject* entry = SelectedEntry(&item, &key);
    if (entry == nullptr) {
        return;
    }
    CEFJEntryDlg dialog(m_spec.dialogId, QString::fromLatin1(m_spec.editCaption), m_spec.fields, m_efj, true,
                        m_spec.valuesOf(key, *entry), this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // Changes the entry in place, so the pointer stored in the row remains right. The key cannot
    // change while editing, and the row is redrawn under the old one.
    m_spec.update(*entry, dialog.Values());
    ShowRow(item, key, *entry);
}

void CEFJTablePage::OnDelete() {
    QTreeWidgetItem* item = nullptr;
    uint16_t key = 0;
    CObject* entry = SelectedEntry(&item, &key);
    if (entry == nullptr) {
        return;
    }
    if (CMessageBox::Show("Are you sure you want to delete this item?", page_messages::kCaption,
                          MessageButtons::YesNo, MessageIcon::Question) != IDYES) {
        return;
    }
    // takeTopLevelItem hands the item over, so it must be deleted here. The row goes before the
    // entry, so no row is left pointing to a removed entry.
    delete m_pList->takeTopLevelItem(m_pList->indexOfTopLevelItem(item));
    m_spec.remove(m_efj, key);
}
