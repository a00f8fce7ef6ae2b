/*
 * Coordinates the pages that edit one working key, held by reference, so changes reach it before
 * OK. A new function type goes through ReplaceFunction, which swaps the colour page if needed and
 * copies the type's default into the key. The parameters dialog then runs through a service
 * callback, after which the height rule is applied and the pages are reloaded. Text edits are
 * passed from the sending page to the key, the other page and the preview.
 */
#include "editor/shell/keysheet/CKeySetupSheet.h"

#include <QPushButton>

#include "editor/shell/core/CEditorData.h"
#include "editor/shell/core/CommandIds.h"
#include "editor/shell/design/CLumox12.h"
#include "model/FunctionTypeIds.h"
#include "model/cards/CTrcInfo.h"
#include "model/functions/CChannelCell.h"
#include "model/hints/CHintInfo.h"
#include "model/keys/CKelvoKey.h"
#include "model/keys/CKeyDefault.h"
#include "platform/CMessageBox.h"

namespace {

bool IsVolumeType(uint16_t type) {
    return type == FunctionTypeId::ChannelVolume || type == FunctionTypeId::SpeakerVolume;
}

}  // namespace

CKeySetupSheet::CKeySetupSheet(CKelvoKey& key, CKeySheetServices services, QWidget* parent)
    : CPropertySheet(QStringLiteral("Button Function and Color Setup"), parent),
      m_key(key),
      m_nOrigWidth(key.m_nWidth),
      m_nOrigHeight(key.m_nHeight),
      m_functionPage(*this),
      m_colorPage(*this),
      m_styleColorPage(*this),
      m_services(std::move(services)) {
    m_helpPage.SetHintSource(kHelpSection, std::make_unique<CPrgmHintData>(), &m_services.data.m_setupHints,
                             SetupHintsPath());
    AddPage(&m_functionPage);
    // At opening the key's action picks the colour page; later swaps go by the function type.
    AddPage(key.m_nAction == 3 ? static_cast<CPropertyPage*>(&m_styleColorPage) : &m_colorPage);
    AddPage(&m_helpPage);
}

CKeySetupSheet::~CKeySetupSheet() = default;

CKeyColorPage& CKeySetupSheet::ColorPage() {
    // Membership in the sheet tells which colour page is in use, so no separate flag has to be
    // kept in step.
    return GetPageIndex(&m_styleColorPage) >= 0 ? static_cast<CKeyColorPage&>(m_styleColorPage) : m_colorPage;
}

void CKeySetupSheet::accept() {
    CPropertyPage* active = GetActivePage();
    // A page that was made can refuse to be left; the sheet then stays open, with the key's new
    // mark and the screen's modified mark unchanged.
    if (active != nullptr && active->IsMade() && !active->OnKillActive()) {
        return;
    }
    m_key.m_nKeyWordA = 0;
    if (m_services.markModified) {
        m_services.markModified();
    }
    QDialog::accept();
}

void CKeySetupSheet::OnHelp() {
    CMessageBox::Show("Use the help tab in the dialog", windowTitle().toStdString());
}

int CKeySetupSheet::ChannelCellMinHeight(int displayFormat) {
    switch (displayFormat) {
        case 1:
        case 2:
            return 90;
        case 3:
            return 100;
        default:
            return 70;
    }
}

// Raises a channel cell to the minimum of its display format and gives other keys back their
// opening height. With format 3 (minimum 100), a key now 120 high that opened at 80 becomes
// max(80, 100) = 100; one that is 90 high becomes 100; one that opened at 150 and is still 150
// stays so.
void CKeySetupSheet::ApplyHeightRule() {
    const auto* cell = dynamic_cast<const CChannelCell*>(m_key.GetFunction());
    if (m_key.m_wFunctionTypeId != FunctionTypeId::ChannelCell || cell == nullptr) {
        m_key.m_nHeight = m_nOrigHeight;
        return;
    }
    const int minimum = ChannelCellMinHeight(cell->m_wDisplayFormat);
    m_key.m_nHeight = m_key.m_nHeight > minimum ? std::max(m_nOrigHeight, minimum) : minimum;
}

// An empty optional means the key is not bound and its texts can be edited. A bound cell yields a
// string even when the lookup fails, so its edits stay disabled.
std::optional<std::string> CKeySetupSheet::BoundTrcName() const {
    const CData* function = m_key.GetFunction();
    if (m_key.m_wFunctionTypeId != FunctionTypeId::ChannelCell || function == nullptr ||
        function->m_wBindingKind != 0x2 || function->m_card.m_nCardType != 1) {
        return std::nullopt;
    }
    const auto* trc = dynamic_cast<const CTrcInfo*>(m_services.data.m_map.FindCardByData(function->m_card));
    const CFreqInfo* frequency = trc != nullptr ? trc->GetFreqInfo(1) : nullptr;
    return frequency != nullptr ? frequency->m_strName : m_key.m_offLook.m_strText;
}

void CKeySetupSheet::OnStartFunctionDialog() {
    m_nEndCode = 1;
    const int result =
        m_services.functionPages ? m_services.functionPages(m_key.m_wFunctionTypeId, m_key, this) : IDCANCEL;
    // Applied whatever the result, since the dialog works on the key itself and may have changed
    // the display format.
    ApplyHeightRule();
    if (result == static_cast<int>(kCmdMacroStart)) {
        // Stored before accept() closes the sheet, so the end code is in place when the opener
        // regains control.
        m_nEndCode = static_cast<int>(kCmdMacroStart);
        accept();
        return;
    }
    m_functionPage.LoadData();
    RefreshColorPage();
}

// Help is taken out first and added back last, so Function, Color, Help becomes Function, style
// page, Help. Nothing moves when the suitable page is already in place.
void CKeySetupSheet::SwapColorPage(uint16_t type) {
    const bool wantStyle = IsVolumeType(type);
    CKeyColorPage& current = ColorPage();
    CKeyColorPage& wanted = wantStyle ? static_cast<CKeyColorPage&>(m_styleColorPage) : m_colorPage;
    if (&current == &wanted) {
        return;
    }
    RemovePage(&m_helpPage);
    RemovePage(&current);
    wanted.ResetPreview();
    AddPage(&wanted);
    AddPage(&m_helpPage);
}

void CKeySetupSheet::ReplaceFunction(uint16_t type, const std::string& name) {
    // The swap comes first so that the ColorPage() calls below reach the page for the new type.
    SwapColorPage(type);
    m_key.m_nKeyWordA = 1;
    m_key.SetFunctionName(name);
    m_key.m_wFunctionTypeId = type;
    if (std::unique_ptr<CKeyDefault> keyDefault = m_services.data.m_map.GetKeyDefault(type)) {
        const CData* function = keyDefault->GetFunction();
        // Cloned so that later parameter edits change the key's own function and not the
        // default's.
        m_key.SetFunction(function != nullptr ? function->Clone() : nullptr);
        const CKeyGraphicsDefault& look = keyDefault->m_graphics;
        // The default's width and height are left out, so the key keeps its place on the screen.
        m_key.m_strComment = look.m_strComment;
        m_key.m_nAction = look.m_nAction;
        m_key.m_nStyle = look.m_nStyle;
        m_key.m_nLines = look.m_nLines;
        m_key.m_offLook = look.m_offLook;
        m_key.m_onLook = look.m_onLook;
    }
    m_nDefaultsChoice = 0;
    ColorPage().SetDefaultsChoice(0);
    RefreshColorPage();
}

void CKeySetupSheet::RefreshColorPage() {
    CKeyColorPage& page = ColorPage();
    if (page.m_bInitialised) {
        page.LoadData();
    }
}

// Works as a toggle: a second press clears the choice and leaves the key and the map as they are.
void CKeySetupSheet::OnFactoryDefaults() {
    CKeyColorPage& page = ColorPage();
    if (m_nDefaultsChoice == 1) {
        m_nDefaultsChoice = 0;
        page.SetDefaultsChoice(0);
        return;
    }
    m_nDefaultsChoice = 1;
    page.SetDefaultsChoice(1);
    CQelMap& map = m_services.data.m_map;
    int source = 0;
    std::unique_ptr<CKeyDefault> keyDefault = map.GetKeyDefault(m_key.m_wFunctionTypeId, &source);
    // A stored default would hide the factory one, so it is removed and the lookup repeated.
    if (source == CQelMap::kStoredDefault) {
        map.m_qelInfo.RemoveKeyDefault(m_key.m_wFunctionTypeId);
        keyDefault = map.GetKeyDefault(m_key.m_wFunctionTypeId);
    }
    if (keyDefault != nullptr) {
        const CKeyGraphicsDefault& look = keyDefault->m_graphics;
        m_key.m_nWidth = look.m_nWidth;
        m_key.m_nHeight = look.m_nHeight;
        // Assigning a whole look also replaces its text, so the key's own texts are set aside and
        // put back.
        const std::string offText = m_key.m_offLook.m_strText;
        const std::string onText = m_key.m_onLook.m_strText;
        m_key.m_offLook = look.m_offLook;
        m_key.m_onLook = look.m_onLook;
        m_key.m_offLook.m_strText = offText;
        m_key.m_onLook.m_strText = onText;
        // Runs after the default's height is copied, so this rule has the last word on it.
        ApplyHeightRule();
        page.LoadData();
    }
    if (m_services.saveMap) {
        m_services.saveMap();
    }
}

void CKeySetupSheet::OnFunctionDefaults() {
    CKeyColorPage& page = ColorPage();
    if (m_nDefaultsChoice == 2) {
        m_nDefaultsChoice = 0;
        page.SetDefaultsChoice(0);
        return;
    }
    m_nDefaultsChoice = 2;
    page.SetDefaultsChoice(2);
    // Takes a snapshot of the working key as the default for its type, including changes not yet
    // confirmed with OK.
    m_services.data.m_map.m_qelInfo.SetKeyDefault(m_key.m_wFunctionTypeId, CKeyDefault::FromKey(m_key));
    if (m_services.saveMap) {
        m_services.saveMap();
    }
}

void CKeySetupSheet::OnTextChanged(CKeySetupPage* from, int editId, const std::string& text) {
    (editId == 633 ? m_key.m_offLook : m_key.m_onLook).m_strText = text;
    for (CKeySetupPage* page :
         {static_cast<CKeySetupPage*>(&m_functionPage), static_cast<CKeySetupPage*>(&ColorPage())}) {
        // The sender is skipped because ShowText would move its caret to the start while the user
        // types; a page not yet initialised loads the key's texts later.
        if (page != from && page->m_bInitialised) {
            page->ShowText(editId, text);
        }
    }
    if (CLumox12* preview = ColorPage().Preview()) {
        if (editId == 633) {
            preview->SetButtonTextOff(text);
        } else {
            preview->SetButtonTextOn(text);
        }
    }
}
