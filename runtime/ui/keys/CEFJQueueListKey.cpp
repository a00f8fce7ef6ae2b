/*
 * Fills a call queue or emergency queue key with a table of fixed sample rows. Setup reads the
 * column flags from the key's function, works out which entries of kColumns are shown, and builds
 * the header and the rows from that one selection, so titles, widths and cells stay in step. The
 * list is a child widget placed over the face, and Qt paints it; Paint only asks it to refresh.
 * The reading methods answer with empty results while there is no list.
 */
#include "runtime/ui/keys/CEFJQueueListKey.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>
#include <QTreeWidget>

#include "model/functions/CEFJCallQueue.h"
#include "model/functions/CEFJEmergencyQueue.h"

namespace {

// The fields of a sample row that differ from call to call. The pointers refer to string literals,
// so nothing here is owned or freed.
struct SSampleCall {
    const char* name;
    const char* group;
    const char* time;
    const char* status;
    const char* site;
    const char* home;
    const char* uid;
    const char* gid;
};

// Date and priority are the same in all sample rows, so SampleField supplies them and SSampleCall
// has no field for them.
constexpr const char* kDate = "04/10/98";
constexpr const char* kPriority = "5";

// The sample rows of each queue, shown newest first.
constexpr std::array<SSampleCall, CEFJQueueListKey::kSampleRows> kCallSamples{{
    {"Unit 101", "Patrol A", "08:01:12", "On Site", "North", "5", "101", "1"},
    {"Unit 102", "Patrol A", "08:03:40", "On Site", "North", "5", "102", "1"},
    {"Unit 117", "Patrol B", "08:05:02", "On Site", "South", "5", "117", "2"},
    {"Medic 3", "EMS", "08:06:55", "On Site", "East", "5", "203", "4"},
    {"Engine 7", "Fire Ops", "08:09:18", "On Site", "West", "5", "307", "3"},
    {"Unit 121", "Patrol B", "08:11:31", "Off Duty", "South", "5", "121", "2"},
    {"Unit 133", "Traffic", "08:14:07", "On Site", "Central", "5", "133", "5"},
    {"Medic 5", "EMS", "08:15:44", "On Site", "East", "5", "205", "4"},
    {"Truck 2", "Fire Ops", "08:18:20", "On Site", "West", "5", "312", "3"},
    {"Unit 140", "Patrol C", "08:20:03", "On Site", "North", "5", "140", "6"},
    {"Unit 152", "Patrol C", "08:22:47", "On Site", "Central", "5", "152", "6"},
    {"Supv 1", "Command", "08:25:10", "On Site", "Central", "5", "401", "7"},
    {"Unit 160", "Traffic", "08:27:36", "On Site", "South", "5", "160", "5"},
    {"Medic 8", "EMS", "08:29:59", "On Site", "East", "5", "208", "4"},
    {"Engine 9", "Fire Ops", "08:32:14", "On Site", "West", "5", "309", "3"},
    {"Unit 171", "Patrol A", "08:34:41", "On Site", "North", "5", "171", "1"},
}};

// Rows are stored in rising time order. Since Setup inserts each at the top, the call of 09:35:26
// is shown first and that of 09:00:05 last.
constexpr std::array<SSampleCall, CEFJQueueListKey::kSampleRows> kEmergencySamples{{
    {"Unit 104", "Patrol A", "09:00:05", "On Site", "North", "5", "104", "1"},
    {"Unit 118", "Patrol B", "09:02:16", "On Site", "South", "5", "118", "2"},
    {"Medic 4", "EMS", "09:04:29", "On Site", "East", "5", "204", "4"},
    {"Engine 2", "Fire Ops", "09:06:50", "On Site", "West", "5", "302", "3"},
    {"Unit 125", "Patrol B", "09:09:13", "On Site", "South", "2", "125", "2"},
    {"Unit 136", "Traffic", "09:11:38", "On Site", "Central", "5", "136", "5"},
    {"Medic 6", "EMS", "09:13:57", "On Site", "East", "5", "206", "4"},
    {"Truck 4", "Fire Ops", "09:16:22", "On Site", "West", "5", "314", "3"},
    {"Unit 143", "Patrol C", "09:18:45", "On Site", "North", "5", "143", "6"},
    {"Unit 155", "Patrol C", "09:21:04", "On Site", "Central", "5", "155", "6"},
    {"Supv 2", "Command", "09:23:30", "On Site", "Central", "5", "402", "7"},
    {"Unit 163", "Traffic", "09:25:51", "On Site", "South", "5", "163", "5"},
    {"Medic 9", "EMS", "09:28:17", "On Site", "East", "5", "209", "4"},
    {"Engine 11", "Fire Ops", "09:30:39", "On Site", "West", "5", "311", "3"},
    {"Unit 174", "Patrol A", "09:33:02", "On Site", "North", "5", "174", "1"},
    {"Unit 180", "Patrol B", "09:35:26", "On Site", "South", "5", "180", "2"},
}};

// Indexes into m_columns. The order must match the list of values Setup assigns there; it is
// separate from the display order, in which UID comes before GID.
enum Flag : size_t { kFlagDate, kFlagStatus, kFlagPriority, kFlagSite, kFlagHome, kFlagGid, kFlagUid };

// One possible column: its width counts in units of one measured character, and its flag is an
// index into m_columns.
struct SColumn {
    const char* title;
    int units;
    Qt::Alignment align;
    int flag;  // -1: always shown
};

// The columns left to right.
constexpr std::array<SColumn, 10> kColumns{{
    {"Name", 8, Qt::AlignLeft, -1},
    {"Group", 8, Qt::AlignLeft, -1},
    {"Time", 8, Qt::AlignLeft, -1},
    {"Date", 8, Qt::AlignLeft, kFlagDate},
    {"Status", 8, Qt::AlignLeft, kFlagStatus},
    {"Priority", 4, Qt::AlignHCenter, kFlagPriority},
    {"Site", 8, Qt::AlignLeft, kFlagSite},
    {"Home", 4, Qt::AlignHCenter, kFlagHome},
    {"UID", 4, Qt::AlignHCenter, kFlagUid},
    {"GID", 4, Qt::AlignHCenter, kFlagGid},
}};

// The fields must stand in the order of kColumns, because the index passed in is a kColumns index,
// not the column number in the list. A column added to kColumns needs its field at the same place
// here.
const char* SampleField(const SSampleCall& call, size_t column) {
    const std::array<const char*, kColumns.size()> fields{call.name,   call.group, call.time, kDate,
                                                          call.status, kPriority,  call.site, call.home,
                                                          call.uid,    call.gid};
    return fields[column];
}

}  // namespace

CEFJQueueListKey::CEFJQueueListKey(CKelvoKey& key, CKeyDocument* document) : CScreenKey(key, document) {}

CEFJQueueListKey::~CEFJQueueListKey() {
    // Deleting a null pointer does nothing, so a key whose list was never made needs no check.
    delete m_pList.data();
}

int CEFJQueueListKey::Setup(int initialValue, QWidget* parentView) {
    CScreenKey::Setup(initialValue, parentView);
    const CEFJQueueColumns* flags = nullptr;
    // The two queue functions are separate classes that each hold a CEFJQueueColumns. Any other
    // function leaves flags null, and Setup then returns 0.
    if (const auto* calls = dynamic_cast<const CEFJCallQueue*>(Function())) {
        flags = &calls->m_columns;
    } else if (const auto* emergencies = dynamic_cast<const CEFJEmergencyQueue*>(Function())) {
        flags = &emergencies->m_columns;
    }
    if (m_nReady == 0 || flags == nullptr || parentView == nullptr) {
        return 0;
    }
    // Listed in the order of Flag: group id comes before unit id.
    m_columns = {flags->m_bDate != 0,     flags->m_bStatus != 0,       flags->m_bPriority != 0,
                 flags->m_bSiteName != 0, flags->m_bHomeRepeater != 0, flags->m_bGroupId != 0,
                 flags->m_bUnitId != 0};
    // A repeated set-up replaces the list, so rows and columns do not pile up.
    delete m_pList.data();
    m_pList = new QTreeWidget(parentView);
    // The name packs the key's position into one number, y in the low 16 bits and x above them: x
    // 2 and y 3 give 131075.
    m_pList->setObjectName(QString::number((m_nY & 0xFFFF) | (m_nX << 16)));
    m_pList->setRootIsDecorated(false);
    m_pList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(m_pList->font());
    const int measured = metrics.horizontalAdvance(QLatin1Char('M'));
    // The fallback keeps the columns from having no width when the font reports none for 'M'. With
    // a unit of 10, Name is 80 wide and Priority 40.
    const int unit = measured > 0 ? measured : 12;

    // Maps each list column to its entry in kColumns. With only Status and GID switched on it
    // holds 0, 1, 2, 4, 9, so list column 3 shows Status.
    std::vector<size_t> shown;
    QStringList titles;
    for (size_t i = 0; i < kColumns.size(); ++i) {
        if (kColumns[i].flag < 0 || m_columns[static_cast<size_t>(kColumns[i].flag)]) {
            shown.push_back(i);
            titles << QString::fromLatin1(kColumns[i].title);
        }
    }
    m_pList->setColumnCount(static_cast<int>(shown.size()));
    m_pList->setHeaderLabels(titles);
    for (size_t c = 0; c < shown.size(); ++c) {
        const SColumn& column = kColumns[shown[c]];
        m_pList->setColumnWidth(static_cast<int>(c), column.units * unit);
        m_pList->headerItem()->setTextAlignment(static_cast<int>(c), column.align);
    }
    // Picks both the sample rows and the red text, by the function's type and not by the class
    // matched above.
    const bool emergency = FunctionType() == kEmergencyQueue;
    const auto& samples = emergency ? kEmergencySamples : kCallSamples;
    for (const SSampleCall& call : samples) {
        // The list takes ownership of the item when it is inserted, so deleting the list frees the
        // rows too.
        auto* item = new QTreeWidgetItem();
        for (size_t c = 0; c < shown.size(); ++c) {
            item->setText(static_cast<int>(c), QString::fromLatin1(SampleField(call, shown[c])));
            item->setTextAlignment(static_cast<int>(c), kColumns[shown[c]].align);
            if (emergency) {
                item->setForeground(static_cast<int>(c), QColor(255, 0, 0));
            }
        }
        // Each call goes in at the top, so the last is shown first.
        m_pList->insertTopLevelItem(0, item);
    }
    const CRect& face = m_up.face;
    // One pixel short of the face's width and height.
    m_pList->setGeometry(face.left, face.top, face.Width() - 1, face.Height() - 1);
    m_pList->show();
    return 1;
}

void CEFJQueueListKey::Paint(CCanvas* /*canvas*/) {
    if (m_pList != nullptr) {
        // The rows are painted in the viewport, so that is the widget to update. The update is
        // queued and Qt paints it later.
        m_pList->viewport()->update();
    }
}

// Gives the titles of the shown columns only, left to right, read back from the header.
std::vector<std::string> CEFJQueueListKey::ColumnTitles() const {
    std::vector<std::string> titles;
    if (m_pList != nullptr) {
        for (int c = 0; c < m_pList->columnCount(); ++c) {
            titles.push_back(m_pList->headerItem()->text(c).toStdString());
        }
    }
    return titles;
}

std::string CEFJQueueListKey::CellText(int row, int column) const {
    // The row is checked here because topLevelItem returns null outside the range. The column
    // needs no check: text gives an empty string for one that does not exist.
    if (m_pList == nullptr || row < 0 || row >= m_pList->topLevelItemCount()) {
        return {};
    }
    return m_pList->topLevelItem(row)->text(column).toStdString();
}

int CEFJQueueListKey::GetRowCount() const {
    return m_pList != nullptr ? m_pList->topLevelItemCount() : 0;
}

// Null until Setup has made the list. The key deletes the list, so callers must not, and a later
// Setup makes a pointer kept from here invalid.
QTreeWidget* CEFJQueueListKey::GetList() const {
    return m_pList.data();
}
