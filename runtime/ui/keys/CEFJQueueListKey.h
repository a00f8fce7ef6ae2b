#pragma once

#include <array>
#include <string>
#include <vector>

#include <QPointer>

#include "runtime/ui/keys/CScreenKey.h"

class QTreeWidget;

// The key view of the trunking call queue (88) and emergency queue (92):
// a report list over the key's face in the fixed-pitch font with the
// columns "Name", "Group" and "Time", then those the key enables of
// "Date", "Status", "Priority", "Site", "Home", "UID" and "GID". The list
// shows sixteen sample calls (the trunking system reports no queue to the
// position), the emergency queue in red.
class CEFJQueueListKey : public CScreenKey {
public:
    static constexpr int kCallQueue = 88;
    static constexpr int kEmergencyQueue = 92;
    static constexpr int kSampleRows = 16;

    CEFJQueueListKey(CKelvoKey& key, CKeyDocument* document);
    // Deletes the list when the screen view has not done so already.
    ~CEFJQueueListKey() override;

    // The base set-up; a ready key then makes its list over the up face and
    // returns 1; 0 when no list was made.
    int Setup(int initialValue, QWidget* parentView) override;
    void Paint(CCanvas* canvas) override;

    std::vector<std::string> ColumnTitles() const;
    std::string CellText(int row, int column) const;
    int GetRowCount() const;
    QTreeWidget* GetList() const;

private:
    // The list is a child of the screen view, which deletes it when it goes
    // first.
    QPointer<QTreeWidget> m_pList;
    // Date, Status, Priority, Site, Home, GID, UID, as the key stores them.
    std::array<bool, 7> m_columns{};
};
