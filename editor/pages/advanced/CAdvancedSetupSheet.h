#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "editor/pages/sheets/CPropertySheet.h"
#include "editor/pages/sheets/CUserHintBasePage.h"
#include "model/sysmap/CQelInfo.h"

class CAdvancedSetupPage;
class CHintInfo;
class CQelMap;

// "Card Cage Advanced Setup": the system settings of a working card cage
// map, on ten pages and Help (hint section 3). The pages edit a copy of the
// settings that the first page made takes from the working map; OK gives
// the copy back to the working map and warns when the Netclock shares its
// PIC with a printer. The ANI lists reach the working map, and the operator
// logins and the ALI text layout their files, whenever their pages save.
class CAdvancedSetupSheet : public CPropertySheet {
public:
    static constexpr uint16_t kHintSection = 3;

    CAdvancedSetupSheet(QWidget* parent, CHintInfo* setupHints, const std::filesystem::path& hintFile);
    ~CAdvancedSetupSheet() override;

    void SetWorkMap(CQelMap* map) { m_pWorkMap = map; }
    CQelMap* WorkMap() const { return m_pWorkMap; }
    CQelInfo& Settings() { return m_settings; }

    // Takes the working map's system settings into the copy, once.
    void EnsureSettingsCopied();
    // Every made page takes its values; the copy goes to the working map.
    void ApplySettings();
    // A page's OK: the settings are applied and the printer warnings shown,
    // once for one press of OK however many pages were made.
    void ApplyOnOk();

    void accept() override;

private:
    CQelMap* m_pWorkMap = nullptr;
    CQelInfo m_settings;
    std::vector<std::unique_ptr<CAdvancedSetupPage>> m_pages;
    CUserHintBasePage m_helpPage;
    bool m_bSettingsCopied = false;
    bool m_bAppliedThisClick = false;
};
