/*
 * Edits a layout of named text fields that the page holds itself, apart from the sheet's settings
 * copy. Making the controls loads the layout from its file and records a snapshot of its contents.
 * Add, Edit and Delete change the layout in memory and rebuild the rows from it. Saving compares
 * the layout with the snapshot to decide whether the file must be written.
 */
#include "editor/pages/advanced/CAliTextPage.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include <QLineEdit>
#include <QTreeWidget>

#include "editor/pages/advanced/CAliFieldDlg.h"
#include "editor/pages/advanced/ListColumns.h"
#include "editor/pages/advanced/SideFileSave.h"
#include "editor/pages/engine/PageMessages.h"
#include "editor/pages/engine/PageText.h"
#include "platform/CMessageBox.h"

using namespace page_rows;

namespace {

// Built on the first call and shared afterwards. The range given to the total length row is the
// one SaveRow checks against.
const CPageTable& AliTextTable() {
    static const CPageTable table{
        317,
        "E911 ALI Text Message",
        {
            List(CAliTextPage::kListId, ""),
            Button(CAliTextPage::kAddId, "&Add"),
            Button(CAliTextPage::kEditId, "Edit"),
            Button(CAliTextPage::kDeleteId, "Delete"),
            Custom(CAliTextPage::kTotalLengthId, ERowKind::intEdit, "Total ALI Text Message Length")
                .Range(1, CE911AliTextDefs::kMaxTextLength),
        },
    };
    return table;
}

}  // namespace

CAliTextPage::CAliTextPage() : CAdvancedSetupPage(AliTextTable()) {
    SetListButtons(kAddId, kEditId, kDeleteId);
}

void CAliTextPage::OnControlsMade() {
    auto* list = ControlAs<QTreeWidget>(kListId);
    list->setColumnCount(3);
    list->setHeaderLabels(
        {QStringLiteral("Position"), QStringLiteral("Length"), QStringLiteral("Field Name")});
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ShareListColumns(list, {1, 1, 4});
    // Start from an empty layout of the greatest length, so that a missing file leaves usable
    // defaults and nothing remains from an earlier making of the page.
    m_layout.m_fields.clear();
    m_layout.m_nTotalLength = CE911AliTextDefs::kMaxTextLength;
    m_bFileUnreadable = false;
    if (m_layout.Load() == 0) {
        // Nothing of a file that does not read whole is offered; the first
        // save keeps the file aside and says so.
        m_layout.m_fields.clear();
        m_layout.m_nTotalLength = CE911AliTextDefs::kMaxTextLength;
        const auto path = CE911AliTextDefs::FilePath();
        std::error_code ec;
        // Tells a file that failed to read from one that is not there. Only the first must force a
        // save, and an error while looking counts as not there.
        m_bFileUnreadable = path && std::filesystem::exists(*path, ec);
    }
    // Taken after the load and any reset, so defaults shown for a missing file do not count as a
    // change.
    m_fileContents = ContentsOf(m_layout);
    FillRows();
}

// Copies plain values, so later edits of the layout cannot alter the snapshot. The fields come out
// in the map's order, which lets two snapshots be compared element by element.
CAliTextPage::Contents CAliTextPage::ContentsOf(const CE911AliTextDefs& layout) {
    Contents contents;
    contents.total = layout.m_nTotalLength;
    for (const auto& [name, field] : layout.m_fields) {
        if (field != nullptr) {
            contents.fields.emplace_back(name, field->m_nStart, field->m_nLength, field->m_nFieldNumber);
        }
    }
    return contents;
}

void CAliTextPage::FillRows() {
    auto* list = ControlAs<QTreeWidget>(kListId);
    list->clear();
    // These pointers borrow from the layout and are used only within this call.
    std::vector<const CE911AliField*> fields;
    for (const auto& [name, field] : m_layout.m_fields) {
        if (field != nullptr) {
            fields.push_back(field.get());
        }
    }
    // The sort is stable, so fields with equal starts stay in name order.
    std::stable_sort(fields.begin(), fields.end(), [](const CE911AliField* a, const CE911AliField* b) {
        return a->m_nStart < b->m_nStart;
    });
    for (const CE911AliField* field : fields) {
        auto* row = new QTreeWidgetItem({QString::number(field->m_nStart), QString::number(field->m_nLength),
                                         ShownText(field->m_strFieldName)});
        list->addTopLevelItem(row);
    }
}

void CAliTextPage::LoadRow(const CPageRow& row) {
    // The total belongs to the layout and not to the settings, so it is handled here before the
    // base sees the row.
    if (row.id == kTotalLengthId) {
        ControlAs<QLineEdit>(kTotalLengthId)->setText(QString::number(m_layout.m_nTotalLength));
        return;
    }
    CAdvancedSetupPage::LoadRow(row);
}

bool CAliTextPage::SaveRow(const CPageRow& row) {
    if (row.id != kTotalLengthId) {
        return CAdvancedSetupPage::SaveRow(row);
    }
    const auto value =
        ReadInteger(kTotalLengthId, static_cast<int64_t>(row.low), static_cast<int64_t>(row.high));
    if (!value) {
        return false;
    }
    // The field dialog takes its upper limit from this member, so a newly typed total counts there
    // once the page has been saved.
    m_layout.m_nTotalLength = static_cast<int32_t>(*value);
    return true;
}

bool CAliTextPage::OnSaved() {
    Contents shown = ContentsOf(m_layout);
    // Contents are compared, not the modified flag: a length changed from 5 to 6 and back to 5
    // causes no write.
    if (!m_bFileUnreadable && shown == m_fileContents) {
        return true;
    }
    const bool saved = SaveSideFile(
        CE911AliTextDefs::FilePath(),
        [](const std::filesystem::path& path) {
            // The test reads into a scratch layout, so the edits held in m_layout are not
            // overwritten by the file.
            CE911AliTextDefs check;
            return check.LoadFile(path) == 1;
        },
        [this](const std::filesystem::path& path) { return m_layout.SaveFile(path) == 1; });
    if (saved) {
        // The snapshot moves forward only after a successful write. Otherwise the difference
        // remains and brings the next save back here.
        m_fileContents = std::move(shown);
        m_bFileUnreadable = false;
    }
    // A failed write was told and is tried again at the next save; the page
    // may still be left.
    return true;
}

std::string CAliTextPage::SelectedField(const char* noSelection) const {
    const auto* list = ControlAs<QTreeWidget>(kListId);
    // Several rows can be selected. The topmost one counts, and its third column, turned back into
    // stored text, is the key into the layout.
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->isSelected()) {
            return StoredText(list->topLevelItem(i)->text(2));
        }
    }
    page_messages::Show(noSelection);
    return {};
}

void CAliTextPage::OnAdd() {
    CAliFieldDlg dialog(m_layout, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    auto field = std::make_unique<CE911AliField>();
    field->m_nFieldNumber = dialog.m_nFieldNumber;
    field->m_nLength = dialog.m_nLength;
    field->m_strFieldName = dialog.m_strFieldName;
    field->m_nStart = dialog.m_nStart;
    // The layout takes ownership of the new field. The dialog has already refused a name in use
    // and an overlapping range.
    m_layout.SetField(std::move(field));
    SetModified(true);
    FillRows();
}

void CAliTextPage::OnEdit() {
    const std::string name = SelectedField("Please select an item to edit.");
    const auto it = m_layout.m_fields.find(name);
    // An empty name means SelectedField has already shown its message, so nothing more is said.
    if (name.empty() || it == m_layout.m_fields.end() || it->second == nullptr) {
        return;
    }
    CE911AliField& field = *it->second;
    CAliFieldDlg dialog(m_layout, this);
    dialog.SetField(name, field.m_nStart, field.m_nLength);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    // The field is changed in place and only after OK, so Cancel leaves it as it was. Its name and
    // number stay the same.
    field.m_nStart = dialog.m_nStart;
    field.m_nLength = dialog.m_nLength;
    SetModified(true);
    FillRows();
}

void CAliTextPage::OnDelete() {
    const std::string name = SelectedField("Please select an item to delete.");
    const auto it = m_layout.m_fields.find(name);
    if (name.empty() || it == m_layout.m_fields.end()) {
        return;
    }
    if (CMessageBox::Show("Are you sure you want to delete this item?", page_messages::kCaption,
                          MessageButtons::YesNo, MessageIcon::Question) != IDYES) {
        return;
    }
    m_layout.m_fields.erase(it);
    SetModified(true);
    // The rows are rebuilt because a new start can change their order, and a deleted field must
    // lose its row. The file is not touched until the page saves.
    FillRows();
}
