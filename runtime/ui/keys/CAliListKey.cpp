#include "runtime/ui/keys/CAliListKey.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPalette>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include "model/functions/CE911CallQueueDisplay.h"
#include "model/sidefiles/CE911AliTextDefs.h"
#include "platform/Cp1252.h"

namespace {

// The list's background and text background.
const QColor kListBack(0xC0, 0xC0, 0xC0);

QString ToQt(std::string_view text) {
    return QString::fromStdString(Cp1252ToUtf8(text));
}

std::string FromQt(const QString& text) {
    return Utf8ToCp1252(text.toStdString());
}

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
    s_layout = layout->LoadFile(*path) != 0 ? std::move(layout) : nullptr;
    s_stamp = std::move(stamp);
    return s_layout;
}

}  // namespace

CAliListKey::CAliListKey(CKelvoKey& key, CKeyDocument* document) : CScreenKey(key, document) {}

CAliListKey::~CAliListKey() {
    delete m_pList.data();
}

int CAliListKey::Setup(int initialValue, QWidget* parentView) {
    CScreenKey::Setup(initialValue, parentView);
    const auto* data = dynamic_cast<const CE911CallQueueDisplay*>(GetFunctionData());
    if (m_nReady == 0 || data == nullptr || parentView == nullptr) {
        return 0;
    }
    delete m_pList.data();
    m_shownFields.clear();
    m_layout = SharedLayout();
    m_nQueueMode = data->m_nQueueType;

    m_pList = new QTreeWidget(parentView);
    m_pList->setObjectName(QString::number((m_nY & 0xFFFF) | (m_nX << 16)));
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QPalette palette = m_pList->palette();
    palette.setColor(QPalette::Base, kListBack);
    palette.setColor(QPalette::Window, kListBack);
    m_pList->setPalette(palette);

    const QFontMetrics metrics(m_pList->font());
    const int cx =
        metrics.horizontalAdvance(QLatin1Char('M')) > 0 ? metrics.horizontalAdvance(QLatin1Char('M')) : 12;
    QStringList titles;
    std::vector<int> widths;
    if (m_nQueueMode == E911_QUEUE_RINGING || m_nQueueMode == E911_QUEUE_ON_HOLD) {
        titles = {QStringLiteral("Trunk"), QStringLiteral("Time"), QStringLiteral("Calling Number.")};
        widths = {8 * cx, 8 * cx, 12 * cx};
    } else {
        titles = {QStringLiteral("Calling Number"), QStringLiteral("Ring Start Time"),
                  QStringLiteral("Dropped Time")};
        widths = {12 * cx, 12 * cx, 12 * cx};
    }
    if (m_layout != nullptr) {
        for (const auto& column : data->m_columns) {
            const CE911AliField* field = m_layout->FindField(column->m_nAliField);
            if (field == nullptr) {
                continue;
            }
            titles << ToQt(column->m_strLabel);
            widths.push_back(field->m_nLength * cx);
            m_shownFields.push_back(field);
        }
    }
    m_pList->setColumnCount(static_cast<int>(titles.size()));
    m_pList->setHeaderLabels(titles);
    for (size_t i = 0; i < widths.size(); ++i) {
        m_pList->setColumnWidth(static_cast<int>(i), widths[i]);
    }
    const CRect& face = m_up.face;
    m_pList->setGeometry(face.left, face.top, face.Width() - 1, face.Height() - 1);
    m_pList->show();
    return 1;
}

void CAliListKey::Paint(CCanvas* /*canvas*/) {
    if (m_pList != nullptr) {
        m_pList->viewport()->update();
    }
}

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
    if (start < 0 || length < 0 || start >= size || start + length >= size) {
        return false;
    }
    const size_t from = static_cast<size_t>(start) + 3;
    const size_t count = std::min<size_t>(static_cast<size_t>(length), kMaxFieldText);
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
        if (FieldText(*m_shownFields[i], record, text)) {
            item->setText(static_cast<int>(i) + 3, ToQt(text));
        }
    }
}

void CAliListKey::DeleteRow(int row) {
    if (m_pList != nullptr && row >= 0 && row < m_pList->topLevelItemCount()) {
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

std::vector<std::string> CAliListKey::ColumnTitles() const {
    std::vector<std::string> titles;
    if (m_pList != nullptr) {
        for (int i = 0; i < m_pList->columnCount(); ++i) {
            titles.push_back(FromQt(m_pList->headerItem()->text(i)));
        }
    }
    return titles;
}

std::string CAliListKey::CellText(int row, int column) const {
    if (m_pList == nullptr || row < 0 || row >= m_pList->topLevelItemCount()) {
        return {};
    }
    return FromQt(m_pList->topLevelItem(row)->text(column));
}

QTreeWidget* CAliListKey::GetList() const {
    return m_pList;
}
