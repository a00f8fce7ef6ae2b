#pragma once

#include "editor/pages/function/CFunctionPage.h"
#include "editor/pages/function/FunctionControlIds.h"

// "Change Screen": the screen of the current group to change to and the
// password the operator must give. The password is kept only as its hash:
// the masked edit never shows what is stored (a stored password shows as a
// placeholder), an untouched edit keeps the stored hash, a typed password
// is hashed once and an emptied edit removes the password.
class CChangeScreenPage : public CFunctionPage {
public:
    static constexpr int kStatusId = 594;
    static constexpr int kScreenListId = function_controls::kScreenListId;
    static constexpr int kPasswordId = 1214;

    using CFunctionPage::CFunctionPage;

protected:
    void OnControlsMade() override;
    void LoadRow(const CPageRow& row) override;
    bool SaveRow(const CPageRow& row) override;
    void OnControlEvent(int id) override;

private:
    bool m_bScreensListed = false;
    bool m_bPasswordEdited = false;
};
