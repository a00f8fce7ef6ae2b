/*
 * Runs the parameter sheet of a key as a transaction. The type's dialog ids become page objects,
 * the pages and the sheet work on a clone of the key's function, and only an accepted sheet puts
 * the result into the key.
 */
#include "editor/pages/function/FunctionPageFactory.h"

#include <memory>
#include <vector>

#include "editor/pages/function/CFunctionPage.h"
#include "editor/pages/function/CFunctionSheet.h"
#include "editor/pages/function/FunctionPageTable.h"
#include "model/FunctionTypes.h"
#include "model/keys/CKelvoKey.h"
#include "platform/CMessageBoxHost.h"
#include "widgets/ParentedDialog.h"

namespace {

// The types the Format and Page pages end with the page of their format
// and then Help themselves, so Help stays the last tab.
bool AddsHelpItself(uint16_t type) {
    return type == FunctionTypeId::EncoderFormat || type == FunctionTypeId::EncoderSingleButton;
}

}  // namespace

int CreateFunctionPages(uint16_t functionType, CKelvoKey& key, const CPageServices& services,
                        QWidget* parent) {
    if (functionType > kLastFunctionTypeId || FindFunctionType(functionType) == nullptr) {
        return IDOK;
    }
    std::vector<std::unique_ptr<CFunctionPage>> pages;
    // An id that no family has is skipped, so the sheet still opens with the remaining pages.
    for (const int dialogId : FunctionPageIds(functionType)) {
        if (const CFunctionPageEntry* entry = FindFunctionPage(dialogId)) {
            pages.push_back(MakeFunctionPage(*entry, functionType, &key, services));
        }
    }
    if (key.GetFunction() == nullptr) {
        return IDCANCEL;
    }
    std::unique_ptr<CData> clone = key.GetFunction()->Clone();
    if (clone == nullptr) {
        return IDCANCEL;
    }
    CParentedDialog<CFunctionSheet> sheet(key.GetFunctionName(), functionType, clone.get(), services, parent);
    for (const auto& page : pages) {
        // Each page gets the same clone before it joins the sheet, so the tabs edit one object
        // together.
        page->SetFunction(clone.get());
        sheet.Get()->AddPage(page.get());
    }
    if (pages.empty() || !AddsHelpItself(functionType)) {
        sheet.Get()->AddPage(&sheet.Get()->HelpPage());
    }
    const int shown = sheet.Exec();
    if (sheet.Get() == nullptr) {
        // The owner went away while the sheet ran and took the sheet with
        // its pages.
        for (auto& page : pages) {
            // The pages are already deleted here, so the unique_ptrs must give them up or they
            // would be deleted twice.
            static_cast<void>(page.release());
        }
        return IDCANCEL;
    }
    if (shown != QDialog::Accepted) {
        return IDCANCEL;
    }
    const int result =
        sheet.Get()->m_nEndCode == CFunctionSheet::kStartMacroList ? CFunctionSheet::kStartMacroList : IDOK;
    // The key gets a second copy because the pages and the sheet still point to the first one
    // until this function returns.
    key.SetFunction(clone->Clone());
    return result;
}
