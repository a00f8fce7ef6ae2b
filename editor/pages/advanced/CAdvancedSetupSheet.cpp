/*
 * Owns the setup pages and the settings copy they share, and carries that copy to and from the
 * working map. The map must be set before a page is made, since the first page asks for the copy.
 * On OK the made pages store their controls into the copy, the copy goes to the map, and the
 * Netclock position is compared with the printers'.
 */
#include "editor/pages/advanced/CAdvancedSetupSheet.h"

#include <QPushButton>

#include "editor/pages/advanced/AdvancedPages.h"
#include "editor/pages/engine/PageMessages.h"
#include "model/hints/CHintData.h"
#include "model/sysmap/CQelMap.h"

CAdvancedSetupSheet::CAdvancedSetupSheet(QWidget* parent, CHintInfo* setupHints,
                                         const std::filesystem::path& hintFile)
    : CPropertySheet(QStringLiteral("Card Cage Advanced Setup"), parent) {
    m_pages = MakeAdvancedSetupPages();
    for (const auto& page : m_pages) {
        AddPage(page.get());
    }
    m_helpPage.SetHintSource(kHintSection, std::make_unique<CPrgmHintData>(), setupHints, hintFile);
    // Help is not in m_pages, so ApplySettings never visits it.
    AddPage(&m_helpPage);
    ApplyButton()->hide();
}

CAdvancedSetupSheet::~CAdvancedSetupSheet() = default;

void CAdvancedSetupSheet::EnsureSettingsCopied() {
    // A second copy would overwrite edits already made on other pages. Without a map the flag
    // stays false, so a later call can still copy.
    if (!m_bSettingsCopied && m_pWorkMap != nullptr) {
        m_settings.CopySystemSettings(m_pWorkMap->m_qelInfo);
        m_bSettingsCopied = true;
    }
}

void CAdvancedSetupSheet::ApplySettings() {
    for (const auto& page : m_pages) {
        if (page->IsInitialised()) {
            page->UpdateData(true);
        }
    }
    // If no page took the copy, m_settings holds nothing from the map and must not be written over
    // it.
    if (m_pWorkMap != nullptr && m_bSettingsCopied) {
        m_pWorkMap->m_qelInfo.CopySystemSettings(m_settings);
    }
}

void CAdvancedSetupSheet::ApplyOnOk() {
    if (m_bAppliedThisClick) {
        return;
    }
    // Set before the work starts, so the calls from the other pages during the same press return
    // at once.
    m_bAppliedThisClick = true;
    ApplySettings();
    const std::string& netclock = m_settings.m_strNetclockPosition;
    if (netclock.empty() || m_settings.m_nNetclockEnabled != 1) {
        return;
    }
    const char* printer = nullptr;
    if (netclock == m_settings.m_strDiagPrintPrimary) {
        printer = "Diagnostics";
    } else if (netclock == m_settings.m_strStatsPrintPrimary && m_settings.m_wStatsPrintInterval != 0) {
        // An interval of 0 rules out the statistics warning. If both printers share the Netclock's
        // PIC, only Diagnostics is named.
        printer = "Statistics";
    }
    if (printer != nullptr) {
        page_messages::Show(std::string("Warning: Both Netclock and ") + printer +
                            " printer functions are assigned to PIC = " + netclock +
                            ". These functions must be assigned to different PIC cards.");
    }
}

void CAdvancedSetupSheet::accept() {
    m_bAppliedThisClick = false;
    CPropertySheet::accept();
    m_bAppliedThisClick = false;
}
