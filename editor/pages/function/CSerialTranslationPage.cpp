/*
 * Edits a table of received strings, each paired with a function. Row n of the list stands for
 * element n of m_translations, so additions and deletions have to change both together.
 * m_nSelection remembers the row last shown, which lets OnSelectionChange ignore repeated signals;
 * code that changes the rows blocks the list's signals and sets m_nSelection itself. EditFunction
 * opens the parameter sheet of an entry's function on a temporary key and copies the result back
 * if the sheet is accepted.
 */
#include "editor/pages/function/CSerialTranslationPage.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/PageText.h"
#include "editor/pages/function/FunctionNames.h"
#include "editor/pages/function/FunctionPageFactory.h"
#include "model/functions/AuxiliaryChoices.h"
#include "model/functions/CSerialCADInterface.h"
#include "model/functions/CSerialCADMacro.h"
#include "model/keys/CKelvoKey.h"

namespace {

constexpr int kMaxStringRead = 512;
// The list's width in characters of its font: the received strings take
// two thirds of it.
constexpr int kListWidthChars = 30;

// The function type of a name the function list offers; 0 for none.
uint16_t SerialFunctionType(const QString& name) {
    for (const uint16_t type : kSerialCADFunctionTypes) {
        if (QString::fromStdString(GetFunctionTypeName(type)) == name) {
            return type;
        }
    }
    return 0;
}

}  // namespace

CSerialCADInterface* CSerialTranslationPage::Interface() const {
    return dynamic_cast<CSerialCADInterface*>(Function());
}

QTreeWidget* CSerialTranslationPage::List() const {
    return ControlAs<QTreeWidget>(kListId);
}

QWidget* CSerialTranslationPage::MakeCustomControl(const CPageRow& row) {
    if (row.id != kListId) {
        return CFunctionPage::MakeCustomControl(row);
    }
    auto* list = new QTreeWidget(this);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHeaderLabels({QStringLiteral("Received Character String"), QStringLiteral("Function")});
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { OnControlEvent(kListId); });
    connect(list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        CSerialCADInterface* cad = Interface();
        const int row = List()->indexOfTopLevelItem(item);
        // The row is checked against the table before use, and an entry may be null.
        if (cad != nullptr && row >= 0 && static_cast<size_t>(row) < cad->m_translations.size() &&
            cad->m_translations[static_cast<size_t>(row)] != nullptr) {
            EditFunction(*cad->m_translations[static_cast<size_t>(row)]);
            ShowRow(row);
        }
    });
    return list;
}

void CSerialTranslationPage::OnControlsMade() {
    CFunctionPage::OnControlsMade();
    CSerialCADInterface* cad = Interface();
    QTreeWidget* list = List();
    if (cad == nullptr || list == nullptr) {
        return;
    }
    auto* functions = ControlAs<QComboBox>(kFunctionId);
    for (const uint16_t type : kSerialCADFunctionTypes) {
        combo_list::AddString(functions, QString::fromStdString(GetFunctionTypeName(type)), true);
    }
    combo_list::SetCurSel(functions, -1);
    SetFixedFont(kListId);
    int charWidth = MaxCharWidth();
    int baseUnits = BaseUnits();
    // Without usable font measures, fixed ones stand in; this also keeps the division for
    // m_nDisplayWidth away from zero.
    if (baseUnits == 0 || charWidth <= 0) {
        charWidth = 10;
        baseUnits = 40;
    }
    // The list is as wide as the measures make it show 20 characters.
    const int width = kListWidthChars * charWidth;
    // The fixed width includes the frame, so both of its sides are added to leave the full width
    // for the columns.
    list->setFixedWidth(width + 2 * list->frameWidth());
    list->setColumnWidth(0, width * 2 / 3);
    // The character width cancels out: with 10, width is 300 and 300 * 2 / 30 gives 20.
    m_nDisplayWidth = width * 2 / (3 * charWidth);
    for (size_t i = 0; i < cad->m_translations.size(); ++i) {
        list->addTopLevelItem(new QTreeWidgetItem);
        ShowRow(static_cast<int>(i));
    }
    if (list->topLevelItemCount() > 0) {
        list->topLevelItem(0)->setSelected(true);
        // If the selection signal has already run this, the second call finds m_nSelection at 0
        // and returns.
        OnSelectionChange();
    }
    ControlAs<QLineEdit>(kStringId)->setFocus();
}

void CSerialTranslationPage::ShowRow(int row) {
    QTreeWidgetItem* item = List()->topLevelItem(row);
    const auto& translations = Interface()->m_translations;
    if (item == nullptr || static_cast<size_t>(row) >= translations.size()) {
        return;
    }
    const CSerialCADMacro* entry = translations[static_cast<size_t>(row)].get();
    // An entry without a function gets an empty row; ShowSelection and OnDelete test for that
    // empty first column.
    if (entry == nullptr || entry->m_pFunction == nullptr) {
        item->setText(0, QString());
        item->setText(1, QString());
        item->setData(0, Qt::UserRole, QString());
        return;
    }
    QString shown = ShownText(entry->m_strReceived);
    // With a display width of 20, a string of 25 characters shows its first 20 and four dots,
    // while one of exactly 20 is shown whole.
    if (shown.size() > m_nDisplayWidth) {
        shown = shown.left(m_nDisplayWidth) + QStringLiteral("....");
    }
    const QString name = QString::fromStdString(GetFunctionTypeName(entry->m_pFunction->FunctionTypeId()));
    item->setText(0, shown);
    item->setText(1, name);
    item->setData(0, Qt::UserRole, shown + QLatin1Char('\t') + name);
}

void CSerialTranslationPage::OnControlEvent(int id) {
    if (Interface() == nullptr) {
        return;
    }
    if (id == kListId) {
        OnSelectionChange();
    } else if (id == kAddId) {
        OnAdd();
    } else if (id == kDeleteId) {
        OnDelete();
    }
}

void CSerialTranslationPage::OnSelectionChange() {
    const auto selected = List()->selectedItems();
    const int row = selected.isEmpty() ? -1 : List()->indexOfTopLevelItem(selected.front());
    if (row == m_nSelection) {
        return;
    }
    m_nSelection = row;
    ShowSelection();
}

void CSerialTranslationPage::ShowSelection() {
    auto* functions = ControlAs<QComboBox>(kFunctionId);
    auto* edit = ControlAs<QLineEdit>(kStringId);
    const auto& translations = Interface()->m_translations;
    const CSerialCADMacro* entry =
        m_nSelection >= 0 && static_cast<size_t>(m_nSelection) < translations.size()
            ? translations[static_cast<size_t>(m_nSelection)].get()
            : nullptr;
    // With no usable entry selected, both controls are cleared, so that they do not go on showing
    // the previous one.
    if (entry == nullptr || entry->m_pFunction == nullptr ||
        List()->topLevelItem(m_nSelection)->text(0).isEmpty()) {
        combo_list::SetCurSel(functions, -1);
        edit->clear();
        return;
    }
    const QString name = QString::fromStdString(GetFunctionTypeName(entry->m_pFunction->FunctionTypeId()));
    combo_list::SetCurSel(functions, name.isEmpty() ? -1 : combo_list::FindStringExact(functions, name));
    edit->setText(ShownText(entry->m_strReceived));
    edit->setFocus();
}

void CSerialTranslationPage::OnAdd() {
    auto* edit = ControlAs<QLineEdit>(kStringId);
    edit->setFocus();
    // The cut comes before the trimming, so leading blanks count towards the limit.
    std::string text = StoredText(edit->text().left(kMaxStringRead));
    // "  AB " becomes "AB " here and "AB" on the next line. For a text of blanks only, the search
    // gives npos and everything is erased; the next line then adds 1 to npos, which wraps to 0 and
    // is harmless.
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    const uint16_t type = SerialFunctionType(combo_list::SelectedText(ControlAs<QComboBox>(kFunctionId)));
    if (text.empty() || type == 0) {
        return;
    }
    std::unique_ptr<CData> function = CreateFunction(type);
    if (function == nullptr) {
        return;
    }
    auto entry = std::make_unique<CSerialCADMacro>();
    entry->m_strReceived = text;
    entry->m_pFunction = std::move(function);
    // The reference outlives the push_back: the vector may move its pointers, but the entry itself
    // stays where it is on the heap.
    CSerialCADMacro& added = *entry;
    auto& translations = Interface()->m_translations;
    translations.push_back(std::move(entry));
    const int row = static_cast<int>(translations.size()) - 1;
    List()->addTopLevelItem(new QTreeWidgetItem);
    ShowRow(row);
    {
        // Unblocked, clearing the selection would run OnSelectionChange with row -1 and empty the
        // string and function controls.
        const QSignalBlocker quiet(List());
        List()->clearSelection();
        List()->topLevelItem(row)->setSelected(true);
    }
    m_nSelection = row;
    // The entry is already in the table when its sheet opens, so cancelling the sheet keeps it
    // with the function as created.
    EditFunction(added);
    ShowRow(row);
}

void CSerialTranslationPage::OnDelete() {
    const auto selected = List()->selectedItems();
    if (selected.isEmpty() || selected.front()->text(0).isEmpty()) {
        return;
    }
    const int row = List()->indexOfTopLevelItem(selected.front());
    auto& translations = Interface()->m_translations;
    if (static_cast<size_t>(row) >= translations.size()) {
        return;
    }
    translations.erase(translations.begin() + row);
    {
        // While the row is being removed, the list and m_nSelection disagree, so no selection
        // signal may get through.
        const QSignalBlocker quiet(List());
        delete List()->takeTopLevelItem(row);
        List()->clearSelection();
        const int count = List()->topLevelItemCount();
        // The row that moves up is selected, or the new last one: deleting row 1 of four selects
        // row 1 again, deleting row 3 selects row 2.
        m_nSelection = count == 0 ? -1 : std::min(row, count - 1);
        if (m_nSelection >= 0) {
            List()->topLevelItem(m_nSelection)->setSelected(true);
        }
    }
    // Called directly, because m_nSelection may hold the same number as before the deletion, and
    // OnSelectionChange would take that for no change.
    ShowSelection();
}

void CSerialTranslationPage::EditFunction(CSerialCADMacro& entry) {
    if (entry.m_pFunction == nullptr) {
        return;
    }
    const uint16_t type = entry.m_pFunction->FunctionTypeId();
    // The sheet works on a clone held by this local key, so a result other than 1 leaves the
    // entry's function untouched.
    CKelvoKey key;
    key.m_wFunctionTypeId = type;
    key.SetFunctionName(GetFunctionTypeName(type));
    key.SetFunction(entry.m_pFunction->Clone());
    if (CreateFunctionPages(type, key, Services(), this) == 1 && key.GetFunction() != nullptr) {
        entry.m_pFunction = key.GetFunction()->Clone();
    }
}
