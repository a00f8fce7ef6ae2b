/*
 * Keeps three things in step: the format id shown in the list, the format object in the function's
 * slot and the page that edits that object. OnControlsMade builds the first page from the format
 * already stored. Later a list event runs OnFormatChange, where SaveRow turns the chosen name into
 * an id, the format is replaced and AddFormatPage puts the new page in. A format code also serves
 * as an index into the name and page tables, so new codes need an entry in both.
 */
#include "editor/pages/function/CFormatOwnerPage.h"

#include <algorithm>

#include <QComboBox>

#include "editor/pages/engine/ComboList.h"
#include "editor/pages/function/CEncoderFormatBasePage.h"
#include "editor/pages/function/CFunctionSheet.h"
#include "editor/pages/function/FunctionNames.h"
#include "editor/pages/function/FunctionPageTable.h"
#include "model/functions/EncoderFormatFactory.h"

namespace {

// The page of each format, by format id.
constexpr int kFormatPageIds[] = {8110, 8111, 8112, 8114, 8115, 8118, 8167};
// One past the last index of kFormatPageIds (0 to 6), so it cannot be taken for a format that has
// a page.
constexpr int kNoFormat = 7;

}  // namespace

CFormatOwnerPage::CFormatOwnerPage(const CPageTable& pageTable, uint16_t functionType, CKelvoKey* key,
                                   const CPageServices& services, std::span<const uint16_t> formatCodes)
    : CFunctionPage(pageTable, functionType, key, services), m_formatCodes(formatCodes) {
    for (const uint16_t code : formatCodes) {
        m_formatNames.push_back({code, EncoderFormatNames()[code]});
    }
}

CFormatOwnerPage::~CFormatOwnerPage() = default;

uint16_t CFormatOwnerPage::OfferedFormat(int formatId) const {
    // The codes are compared as int, so an id of -1 does not match a code of 65535 and falls back
    // to 1+1.
    const bool offered =
        std::find(m_formatCodes.begin(), m_formatCodes.end(), formatId) != m_formatCodes.end();
    return offered ? static_cast<uint16_t>(formatId) : static_cast<uint16_t>(ENCODER_FORMAT_1PLUS1);
}

std::unique_ptr<CFunctionPage> CFormatOwnerPage::MakeFormatPage(uint16_t formatId) const {
    // The id is used directly as an index and must be 0 to 6: format 5, for example, gives page
    // 8118. The result is null when the page table has no entry, which both callers allow for.
    const CFunctionPageEntry* entry = FindFunctionPage(kFormatPageIds[formatId]);
    if (entry == nullptr) {
        return nullptr;
    }
    return MakeFunctionPage(*entry, FunctionType(), Key(), Services());
}

void CFormatOwnerPage::OnControlsMade() {
    CFunctionPage::OnControlsMade();
    if (auto* list = ControlAs<QComboBox>(kFormatListId)) {
        FillComboFromTable(list, m_formatNames);
    }
    std::unique_ptr<CEncoderFormatBase>* slot = CEncoderFormatBasePage::FormatSlotOf(Function());
    // A function without a format slot gets no format page, and a page made earlier is kept.
    if (slot == nullptr || m_pFormatPage != nullptr) {
        return;
    }
    if (*slot == nullptr) {
        *slot = CreateEncoderFormat(ENCODER_FORMAT_1PLUS1);
    }
    m_nFormatId = (*slot)->m_wFormatCode;
    AddFormatPage(MakeFormatPage(OfferedFormat(m_nFormatId)), kNoFormat);
}

void CFormatOwnerPage::AddFormatPage(std::unique_ptr<CFunctionPage> page, int previousId) {
    m_pFormatPage = std::move(page);
    auto* sheet = dynamic_cast<CFunctionSheet*>(Sheet());
    if (m_pFormatPage == nullptr || sheet == nullptr) {
        return;
    }
    // The function is set before the page joins the sheet, because CFunctionPage fills its target
    // list only when it has one.
    m_pFormatPage->SetFunction(Function());
    // Help is taken out and added again after the hook, so pages that OnFormatPageAdded adds also
    // land before it.
    sheet->RemovePage(&sheet->HelpPage());
    sheet->AddPage(m_pFormatPage.get());
    OnFormatPageAdded(previousId);
    sheet->AddPage(&sheet->HelpPage());
}

void CFormatOwnerPage::OnFormatChange() {
    const int previous = m_nFormatId;
    // Choosing the format already shown ends here; going on would replace its settings with
    // defaults.
    if (!UpdateData(true) || m_nFormatId == previous) {
        return;
    }
    std::unique_ptr<CEncoderFormatBase>* slot = CEncoderFormatBasePage::FormatSlotOf(Function());
    const uint16_t offered = OfferedFormat(m_nFormatId);
    // The new page is made before anything is removed. If that fails, the old id goes back into
    // the list, and the old page and format are untouched.
    std::unique_ptr<CFunctionPage> page = slot != nullptr ? MakeFormatPage(offered) : nullptr;
    if (page == nullptr) {
        m_nFormatId = previous;
        if (const CPageRow* row = PageTable().Row(kFormatListId)) {
            LoadRow(*row);
        }
        return;
    }
    // The old page goes before the format it shows.
    if (CPropertySheet* sheet = Sheet(); sheet != nullptr && m_pFormatPage != nullptr) {
        sheet->RemovePage(m_pFormatPage.get());
    }
    m_pFormatPage.reset();
    *slot = CreateEncoderFormat(offered);
    AddFormatPage(std::move(page), previous);
}

void CFormatOwnerPage::LoadRow(const CPageRow& row) {
    if (row.id != kFormatListId) {
        CFunctionPage::LoadRow(row);
        return;
    }
    auto* list = ControlAs<QComboBox>(kFormatListId);
    const std::string name = FindNameByCode(m_nFormatId, m_formatNames);
    if (name.empty() || combo_list::SelectString(list, QString::fromStdString(name)) < 0) {
        combo_list::SetCurSel(list, -1);
    }
}

bool CFormatOwnerPage::SaveRow(const CPageRow& row) {
    if (row.id != kFormatListId) {
        return CFunctionPage::SaveRow(row);
    }
    const QString text = combo_list::SelectedText(ControlAs<QComboBox>(kFormatListId));
    m_nFormatId = FindCodeByName(text.toStdString(), m_formatNames);
    return true;
}

void CFormatOwnerPage::OnControlEvent(int id) {
    if (id == kFormatListId) {
        OnFormatChange();
    }
}
