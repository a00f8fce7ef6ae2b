#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QStringList>

#include "editor/pages/efj/CEFJEntryDlg.h"
#include "editor/pages/sheets/CPropertyPage.h"

class CEFJDatabase;
class CObject;
class QTreeWidget;

// One table of the trunking database as a page shows it: its list columns,
// its entry dialog, and how its entries are read, made, changed and
// removed.
struct CEFJTableSpec {
    struct CColumn {
        const char* title;
        int units;  // widths of "M"
        bool centred;
    };
    int templateId;
    const char* caption;
    int listId;
    std::vector<CColumn> columns;
    int dialogId;
    const char* addCaption;
    const char* editCaption;
    std::vector<CEFJEntryField> fields;
    // "%d" stands for the key.
    const char* duplicateMessage;
    // The entries by key, in key order.
    std::function<std::vector<std::pair<uint16_t, CObject*>>(const CEFJDatabase&)> entries;
    std::function<QStringList(const CEFJDatabase&, uint16_t, const CObject&)> rowTexts;
    std::function<CEFJEntryValues()> defaults;
    std::function<CEFJEntryValues(uint16_t, const CObject&)> valuesOf;
    // Stores a new entry under the key of the values; the entry stored.
    std::function<CObject*(CEFJDatabase&, const CEFJEntryValues&)> add;
    std::function<void(CObject&, const CEFJEntryValues&)> update;
    // The key of an entry, none when the table does not hold it.
    std::function<std::optional<uint16_t>(const CEFJDatabase&, const CObject*)> keyOf;
    std::function<void(CEFJDatabase&, uint16_t)> remove;
};

// A page of the trunking setup sheet: the entries of one table, sorted by
// their zero-padded key, with "Add", "Edit" and "Delete". The page edits the
// database directly.
class CEFJTablePage : public CPropertyPage {
public:
    static constexpr int kAddId = 712;
    static constexpr int kEditId = 710;
    static constexpr int kDeleteId = 711;

    CEFJTablePage(const CEFJTableSpec& spec, CEFJDatabase& efj);

    void OnInitDialog() override;

    QTreeWidget* List() const { return m_pList; }

protected:
    // Room for a page's own controls above its list.
    virtual void AddOwnControls(class QVBoxLayout*) {}

private:
    void AddRow(uint16_t key, CObject* entry);
    void ShowRow(class QTreeWidgetItem* item, uint16_t key, const CObject& entry);
    // The one selected row's entry and its key; null after telling the user.
    CObject* SelectedEntry(class QTreeWidgetItem** item, uint16_t* key);
    void OnAdd();
    void OnEdit();
    void OnDelete();

    const CEFJTableSpec& m_spec;
    CEFJDatabase& m_efj;
    QTreeWidget* m_pList = nullptr;
};
