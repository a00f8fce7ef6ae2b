/*
 * Shows assignments as rows of a three-column list laid over the key's face. Setup makes the list
 * once the base set-up reports ready; until then ClearRows and AddRow do nothing. AddRow finds
 * each row's place by position name, so callers may add in any order.
 */
#include "runtime/ui/keys/CAssignmentListKey.h"

#include <QTreeWidget>
#include "drawing/KeyFont.h"

int CAssignmentListKey::Setup(int initialValue, QWidget* parentView) {
    CScreenKey::Setup(initialValue, parentView);
    if (m_nReady == 0 || parentView == nullptr) {
        return 0;
    }
    MakeList(parentView, false);
    SetListFont(MakeQFont(OemFixedFont()));
    // A face 260 wide gives columns of 100, 60 and 100.
    const int width = m_up.face.Width();
    SetColumns({{QStringLiteral("Position"), width * 5 / 13, Qt::AlignLeft},
                {QStringLiteral("No."), width * 3 / 13, Qt::AlignHCenter},
                {QStringLiteral("Channel"), width * 5 / 13, Qt::AlignLeft}});
    PlaceOnFace();
    return 1;
}

void CAssignmentListKey::ClearRows() {
    if (m_pList != nullptr) {
        m_pList->clear();
    }
}

void CAssignmentListKey::AddRow(std::string_view position, int number, std::string_view channel) {
    if (m_pList == nullptr) {
        return;
    }
    const QString name = ToQt(position);
    auto* item = new QTreeWidgetItem();
    SetCell(*item, 0, name);
    SetCell(*item, 1, QString::number(number));
    SetCell(*item, 2, ToQt(channel));
    m_pList->insertTopLevelItem(SortedRow(name), item);
}
