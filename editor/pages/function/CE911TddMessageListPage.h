#pragma once

#include "editor/pages/function/CFunctionPage.h"

class CE911TddMessageList;
class QListWidget;

// "E911 TDD Message List": the canned TDD messages of the key, in the order
// the operator sees them; added, inserted, edited and deleted in list box
// 1226 and stored when the page is saved.
class CE911TddMessageListPage : public CFunctionPage {
public:
    static constexpr int kListId = 1226;

    using CFunctionPage::CFunctionPage;

protected:
    QWidget* MakeCustomControl(const CPageRow& row) override;
    void LoadRow(const CPageRow& row) override;
    bool SaveRow(const CPageRow& row) override;
    void OnControlEvent(int id) override;

private:
    CE911TddMessageList* Messages() const;
    QListWidget* List() const;
    void OnAdd();
    void OnInsertBefore();
    void OnEdit();
    void OnDelete();
};
