#pragma once

#include "editor/pages/function/CAuxiliaryPortPage.h"
#include "editor/pages/function/FunctionControlIds.h"

// "Auxiliary Input": the port page with the screen to show (" None " for
// none) and the audible alarm, a tone of 1000 when ticked.
class CAuxiliaryInputPage : public CAuxiliaryPortPage {
public:
    static constexpr int kScreenListId = function_controls::kScreenListId;
    static constexpr int kAlarmId = 1156;

    using CAuxiliaryPortPage::CAuxiliaryPortPage;

protected:
    void OnControlsMade() override;
    void LoadRow(const CPageRow& row) override;
    bool SaveRow(const CPageRow& row) override;

private:
    bool m_bScreensListed = false;
};
