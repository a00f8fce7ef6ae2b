#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "editor/pages/sheets/CPropertyPage.h"
#include "model/hints/CHintData.h"

class CHintInfo;
class CTextBox;

// The "Help" page that ends every function and setup sheet: the sheet's
// help text from a hint map. As delivered it is read-only, and while it is
// the active page of a sheet of several pages the sheet's OK and Cancel are
// disabled. An editable page writes its text back into the map and the
// map's file on OK (an empty text removes the entry).
class CUserHintBasePage : public CPropertyPage {
public:
    static constexpr int kTemplateId = 249;
    static constexpr int kEditId = 1106;

    explicit CUserHintBasePage(int templateId = kTemplateId);

    // Takes the page's own text object (owned from now on) and copies into
    // it the map's text under the number, when the map holds one.
    void SetHintSource(uint16_t number, std::unique_ptr<CHintData> hint, CHintInfo* map,
                       const std::filesystem::path& file);
    void SetReadOnly(bool readOnly) { m_bReadOnly = readOnly; }
    bool IsReadOnly() const { return m_bReadOnly; }
    const CHintData* Hint() const { return m_pHint.get(); }

    void OnInitDialog() override;
    void OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;

private:
    // Enables or disables the sheet's OK and Cancel, in a sheet of several pages.
    void EnableSheetButtons(bool enable);

    CTextBox* m_edit = nullptr;
    uint16_t m_nHintNumber = 0;
    std::unique_ptr<CHintData> m_pHint;
    CHintInfo* m_pHintMap = nullptr;
    std::filesystem::path m_hintFile;
    bool m_bReadOnly = true;
};
