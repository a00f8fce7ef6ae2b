#pragma once

#include <string>

#include "editor/pages/sheets/CPropertyPage.h"

class CKeySetupSheet;
class CKelvoKey;
class CTextBox;

// What the pages of a key's sheet share: the OFF text edit 633 and the ON
// text edit 632 of the working key (at most 200 characters each). A change
// in one page's edit goes into the key, into the other page's edit and into
// the preview.
class CKeySetupPage : public CPropertyPage {
public:
    static constexpr int kMaxText = 200;

    CKeySetupPage(CKeySetupSheet& sheet, int templateId, const QString& caption);

    // Puts the key's texts into the edits (without echoing them back).
    void LoadTexts();
    // A text changed on another page: shown here, caret at the start.
    void ShowText(int editId, const std::string& text);

    bool m_bInitialised = false;

protected:
    // Makes the two edits; `oneLine` for the style page's single OFF line.
    void MakeTextEdits(QWidget* parent, bool oneLine);
    CKelvoKey& Key() const;

    CKeySetupSheet& m_sheet;
    CTextBox* m_offText = nullptr;
    CTextBox* m_onText = nullptr;

private:
    void OnTextEdited(int editId);
    bool m_bLoading = false;
};
