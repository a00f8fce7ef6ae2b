#pragma once

#include "editor/pages/function/CFunctionPage.h"
#include "model/sidefiles/CE911AliTextDefs.h"

class CE911CallQueueDisplay;
class QTreeWidget;

// "Call Queue Display": the group and queue shown, how many days back a
// dropped call queue reaches ("Days Old", writable only for "Dropped
// Calls") and the display columns, each a label and the ALI field it
// shows. The columns' ALI fields are chosen among the fields of the ALI
// text layout file, read when the page is made.
class CE911CallQueueDisplayPage : public CFunctionPage {
public:
    static constexpr int kDaysOldId = 1238;
    static constexpr int kColumnListId = 1240;

    using CFunctionPage::CFunctionPage;

protected:
    void OnControlsMade() override;
    void OnLoaded() override;
    bool SaveRow(const CPageRow& row) override;
    void OnControlEvent(int id) override;

private:
    CE911CallQueueDisplay* Display() const;
    QTreeWidget* Columns() const;
    // "Days Old" is writable only while "Dropped Calls" is checked.
    void ShowDaysOld(bool dropped);
    // A row for a column at a place (-1: after the last).
    void InsertColumnRow(int at, const std::string& label, int aliField);
    void OnAddOrInsert(bool insert);
    void OnDelete();

    CE911AliTextDefs m_layout;
};
