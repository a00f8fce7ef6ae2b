/*
 * Shows a call queue as a list on a key, with three fixed columns and then columns cut from each
 * call's raw ALI record. Setup takes the shared layout, makes the list and notes in m_shownFields
 * which layout field each further column shows. AddRow then fills the first three cells of a new
 * row, and SetAliColumns fills the rest through FieldText. Rows are addressed by position, so
 * deleting one moves those below it up.
 */
#include "runtime/ui/keys/CAliListKey.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include <QHeaderView>
#include <QString>
#include <QTreeWidget>

#include "model/functions/CE911CallQueueDisplay.h"
#include "model/sidefiles/CE911AliTextDefs.h"

namespace {

// What tells one version of the layout file from another: a save replaces
// the file, so a new file is a new inode.
struct LayoutStamp {
    std::filesystem::path path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    bool operator==(const LayoutStamp& other) const {
        return path == other.path && device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
    }
};

// The ALI layout all call queue keys show, read once and again only when
// the file changes; null when there is none or it is damaged (the keys then
// show their fixed columns only). Keys hold their layout, so one read
// anew leaves the fields of keys made before it valid.
std::shared_ptr<const CE911AliTextDefs> SharedLayout() {
    static std::optional<LayoutStamp> s_stamp;
    static std::shared_ptr<const CE911AliTextDefs> s_layout;

    LayoutStamp stamp;
    const std::optional<std::filesystem::path> path = CE911AliTextDefs::FilePath();
    struct stat info {};
    if (!path || ::stat(path->c_str(), &info) != 0) {
        // Forgetting the stamp too makes the file be read afresh once it is there again.
        s_stamp.reset();
        s_layout.reset();
        return nullptr;
    }
    stamp.path = *path;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified = info.st_mtim;
    if (s_stamp == stamp) {
        return s_layout;
    }
    auto layout = std::make_shared<CE911AliTextDefs>();
    // LoadFile returns 0 on failure. The stamp is stored even then, so a damaged file gives null
    // without another read until it changes.
    s_layout = layout->LoadFile(*path) != 0 ? std::move(layout) : nullptr;
    s_stamp = std::move(stamp);
    return s_layout;
}

}  // namespace

int CAliListKey::Setup(int initialValue, QWidget* parentView) {
    CScreenKey::Setup(initialValue, parentView);
    const auto* data = dynamic_cast<const CE911CallQueueDisplay*>(GetFunctionData());
    if (m_nReady == 0 || data == nullptr || parentView == nullptr) {
        return 0;
    }
    // These pointers lead into the old layout, which may be freed when m_layout is replaced, so
    // they go first.
    m_shownFields.clear();
    m_layout = SharedLayout();
    m_nQueueMode = data->m_nQueueType;

    MakeList(parentView, false);
    m_pList->setFrameShape(QFrame::Box);
    const int cx = LetterWidth(*m_pList);
    std::vector<Column> columns;
    if (m_nQueueMode == E911_QUEUE_RINGING || m_nQueueMode == E911_QUEUE_ON_HOLD) {
        columns = {{QStringLiteral("Trunk"), 8 * cx},
                   {QStringLiteral("Time"), 8 * cx},
                   {QStringLiteral("Calling Number."), 12 * cx}};
    } else {
        columns = {{QStringLiteral("Calling Number"), 12 * cx},
                   {QStringLiteral("Ring Start Time"), 12 * cx},
                   {QStringLiteral("Dropped Time"), 12 * cx}};
    }
    if (m_layout != nullptr) {
        for (const auto& column : data->m_columns) {
            const CE911AliField* field = m_layout->FindField(column->m_nAliField);
            if (field == nullptr) {
                continue;
            }
            // The width is the field's length in letters: 20 characters at 7 pixels make 140.
            // Skipped definitions add neither a column nor a field, so m_shownFields[i] belongs to
            // column i + 3.
            columns.push_back({ToQt(column->m_strLabel), field->m_nLength * cx});
            m_shownFields.push_back(field);
        }
    }
    SetColumns(columns);
    PlaceOnFace();
    SetGreyBack();
    return 1;
}

void CAliListKey::Paint(CCanvas* /*canvas*/) {
    if (m_pList != nullptr) {
        m_pList->viewport()->update();
    }
}

// Mind the order of the parameters: the third cell's text comes before the second's.
void CAliListKey::AddRow(std::string_view first, std::string_view third, std::string_view second) {
    if (m_pList == nullptr) {
        return;
    }
    auto* item = new QTreeWidgetItem(m_pList);
    item->setText(0, ToQt(first));
    item->setText(1, ToQt(second));
    item->setText(2, ToQt(third));
}

int CAliListKey::FindRow(std::string_view text) const {
    if (m_pList == nullptr) {
        return -1;
    }
    const QString wanted = ToQt(text);
    // The whole text of column 0 must match, apart from case; the first such row wins.
    for (int row = 0; row < m_pList->topLevelItemCount(); ++row) {
        if (m_pList->topLevelItem(row)->text(0).compare(wanted, Qt::CaseInsensitive) == 0) {
            return row;
        }
    }
    return -1;
}

bool CAliListKey::FieldText(const CE911AliField& field, std::string_view record, std::string& text) {
    const auto start = static_cast<int64_t>(field.m_nStart);
    const auto length = static_cast<int64_t>(field.m_nLength);
    const auto size = static_cast<int64_t>(record.size());
    // With start 5, length 4 and a 10-character record, 9 is below 10 and passes; the copy then
    // begins at 8 and yields the two characters left.
    if (start < 0 || length < 0 || start >= size || start + length >= size) {
        return false;
    }
    const size_t from = static_cast<size_t>(start) + 3;
    const size_t count = std::min<size_t>(static_cast<size_t>(length), kMaxFieldText);
    // substr throws when its start lies past the end, so it is held to the record's size: start 9
    // with length 0 in 10 characters asks for 12 and gives empty text.
    text = std::string(record.substr(std::min(from, record.size()), count));
    return true;
}

void CAliListKey::SetAliColumns(int row, std::string_view record) {
    if (m_pList == nullptr || row < 0 || row >= m_pList->topLevelItemCount()) {
        return;
    }
    QTreeWidgetItem* item = m_pList->topLevelItem(row);
    for (size_t i = 0; i < m_shownFields.size(); ++i) {
        std::string text;
        // A field that does not lie in the record leaves its cell as it was.
        if (FieldText(*m_shownFields[i], record, text)) {
            item->setText(static_cast<int>(i) + 3, ToQt(text));
        }
    }
}

void CAliListKey::DeleteRow(int row) {
    if (m_pList != nullptr && row >= 0 && row < m_pList->topLevelItemCount()) {
        // takeTopLevelItem hands the item over to the caller, which must delete it.
        delete m_pList->takeTopLevelItem(row);
    }
}

int CAliListKey::GetSelectedRow() const {
    if (m_pList == nullptr) {
        return -1;
    }
    for (int row = 0; row < m_pList->topLevelItemCount(); ++row) {
        if (m_pList->topLevelItem(row)->isSelected()) {
            return row;
        }
    }
    return -1;
}

int CAliListKey::GetRowCount() const {
    return m_pList != nullptr ? m_pList->topLevelItemCount() : 0;
}

std::string CAliListKey::GetRowText(int row) const {
    return CellText(row, 0);
}
