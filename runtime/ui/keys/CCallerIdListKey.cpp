/*
 * Lists caller messages newest first and lets the selected caller be taken off. Setup chooses the
 * columns from the key's CAniMessageDisplay settings, and AddMessage then fills them by place, so
 * its values must come in the order of the columns shown. TakeSelected removes rows through
 * RemoveByName.
 */
#include "runtime/ui/keys/CCallerIdListKey.h"

#include <QTreeWidget>

#include "drawing/KeyFont.h"
#include "model/functions/CAniMessageDisplay.h"

int CCallerIdListKey::Setup(int initialValue, QWidget* parentView) {
    CScreenKey::Setup(initialValue, parentView);
    const auto* data = dynamic_cast<const CAniMessageDisplay*>(Function());
    if (m_nReady == 0 || data == nullptr || parentView == nullptr) {
        return 0;
    }
    MakeList(parentView, false);
    // The value returned by SetListFont is the unit of the column widths: at 20, the name takes
    // 240 and each optional column 160.
    const int cx = SetListFont(MakeQFont(CFontSpec{"Arial", 24, 0, FW_BOLD}));
    m_pList->setFrameShape(QFrame::Box);
    std::vector<Column> columns{{QStringLiteral("Caller Name"), 12 * cx}};
    const struct {
        int32_t shown;
        const char* title;
    } optional[] = {
        {data->m_nShowTime, "Time"},
        {data->m_nShowDate, "Date"},
        {data->m_nShowCallerId, "Caller ID"},
        {data->m_nShowGroup, "Group"},
    };
    for (const auto& column : optional) {
        if (column.shown == 1) {
            columns.push_back({QString::fromLatin1(column.title), 8 * cx});
        }
    }
    SetColumns(columns);
    PlaceOnFace();
    SetGreyBack();
    return 1;
}

void CCallerIdListKey::AddMessage(std::string_view name, std::span<const std::string> columns) {
    if (m_pList == nullptr) {
        return;
    }
    auto* item = new QTreeWidgetItem();
    SetCell(*item, 0, ToQt(name));
    // Values beyond the last column are dropped.
    for (size_t i = 0; i < columns.size() && static_cast<int>(i) + 1 < m_pList->columnCount(); ++i) {
        SetCell(*item, static_cast<int>(i) + 1, ToQt(columns[i]));
    }
    m_pList->insertTopLevelItem(0, item);
    // The oldest rows stand at the bottom, so they go first.
    while (RowCount() > kMaxRows) {
        delete m_pList->takeTopLevelItem(RowCount() - 1);
    }
}

void CCallerIdListKey::RemoveByName(std::string_view name) {
    const QString wanted = ToQt(name);
    // Runs from the bottom up because taking a row shifts those below it.
    for (int row = RowCount() - 1; row >= 0; --row) {
        if (Row(row)->text(0).compare(wanted, Qt::CaseInsensitive) == 0) {
            delete m_pList->takeTopLevelItem(row);
        }
    }
}

std::optional<std::string> CCallerIdListKey::TakeSelected() {
    for (int row = 0; row < RowCount(); ++row) {
        if (Row(row)->isSelected()) {
            // The name is copied first, since RemoveByName deletes this row along with others of
            // the same name, whatever their case.
            std::string name = CellText(row, 0);
            RemoveByName(name);
            return name;
        }
    }
    return std::nullopt;
}
