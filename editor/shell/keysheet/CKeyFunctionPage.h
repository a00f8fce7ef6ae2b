#pragma once

#include <cstdint>

#include "editor/shell/keysheet/CKeySetupPage.h"

class QComboBox;
class QLabel;
class CTextBox;
class QPushButton;

// "Function": the key's function (any type for a new key or one without a
// function, else only its own), its ON and OFF texts and its comment.
class CKeyFunctionPage : public CKeySetupPage {
public:
    static constexpr int kTemplateId = 1214;

    explicit CKeyFunctionPage(CKeySetupSheet& sheet);

    void OnInitDialog() override;
    // Puts the key's texts and comment into the controls; a channel cell
    // bound to a TRC card shows its first keying frequency's name, disabled.
    void LoadData();
    // The function chosen in list 194 (also button 691).
    void OnChooseFunction();

    uint16_t m_nChosenType = 0;

private:
    QComboBox* m_functions = nullptr;
    QPushButton* m_edit = nullptr;
    QLabel* m_trcLabel = nullptr;
    CTextBox* m_comment = nullptr;
};
