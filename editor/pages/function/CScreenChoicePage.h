#pragma once

#include <string>

#include <QComboBox>

#include "editor/pages/function/CFunctionPage.h"
#include "editor/pages/function/FunctionControlIds.h"

// A page whose screen list names the screen a key of class T shows:
// " None " for none. The screen is shown and stored only when the current
// group's screens could be listed.
template <class T, std::string T::*Screen>
class CScreenChoicePage : public CFunctionPage {
public:
    static constexpr int kScreenId = function_controls::kScreenListId;

    using CFunctionPage::CFunctionPage;

protected:
    void OnControlsMade() override {
        CFunctionPage::OnControlsMade();
        m_bScreensListed = FillScreenChoice(ControlAs<QComboBox>(kScreenId));
    }
    void LoadRow(const CPageRow& row) override {
        auto* function = dynamic_cast<T*>(Function());
        if (row.id != kScreenId || function == nullptr) {
            CFunctionPage::LoadRow(row);
        } else if (m_bScreensListed) {
            LoadScreenChoice(ControlAs<QComboBox>(kScreenId), function->*Screen);
        }
    }
    bool SaveRow(const CPageRow& row) override {
        auto* function = dynamic_cast<T*>(Function());
        if (row.id != kScreenId || function == nullptr) {
            return CFunctionPage::SaveRow(row);
        }
        if (m_bScreensListed) {
            SaveScreenChoice(ControlAs<QComboBox>(kScreenId), function->*Screen);
        }
        return true;
    }

private:
    bool m_bScreensListed = false;
};
