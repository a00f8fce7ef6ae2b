/*
 * Shows and edits one card of a setup sheet: its name, comment, optional redundant partner and the
 * copy and factory buttons. The sheet holds the state, meaning the work map, the current card or
 * template, the partner and their names; the page asks for it through CardSheet each time.
 * Exchange is the way between controls and card: it points the table at the current card and runs
 * UpdateData, and it does nothing until OnInitDialog has filled the lists. Changes of card or
 * partner go from OnControlEvent to the sheet, while plain edits just mark the page modified.
 */
#include "editor/pages/cards/CCardSetupPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "editor/pages/cards/CCardSetupSheet.h"
#include "editor/pages/cards/CCopySettingsDialog.h"
#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/PageText.h"
#include "editor/pages/function/FunctionPageUtils.h"
#include "model/cards/CCardDef.h"
#include "model/sysmap/CQelMap.h"

CCardSetupPage::CCardSetupPage(const CPageTable& pageTable) : CTablePage(pageTable) {}

CCardSetupPage::~CCardSetupPage() = default;

// Rows come in a fixed order: name and comment first, then the four partner rows if a caption is
// given, then the two buttons. GroupedSharedRows counts on the first two places.
std::vector<CPageRow> CCardSetupPage::SharedRows(const char* redundantCaption, bool withButtons) {
    using namespace page_rows;
    std::vector<CPageRow> rows{
        Custom(kCardNameId, ERowKind::textCombo, "Card Name").Flags(kRowSorted),
        Custom(kCommentId, ERowKind::textEdit, "Comments"),
    };
    if (redundantCaption != nullptr) {
        rows.push_back(Custom(kRedundantId, ERowKind::check, redundantCaption));
        rows.push_back(Custom(kPartnerId, ERowKind::textCombo, "").Flags(kRowSorted));
        rows.push_back(Label(kPartnerLabelId, "Comment "));
        rows.push_back(Custom(kPartnerCommentId, ERowKind::textEdit, ""));
    }
    if (withButtons) {
        rows.push_back(Button(kCopyPasteId, "Copy/Paste"));
        rows.push_back(Button(kFactoryId, "Factory"));
    }
    return rows;
}

std::vector<CPageRow> CCardSetupPage::GroupedSharedRows(const char* cardGroup, const char* buttonsGroup) {
    const std::vector<CPageRow> shared = SharedRows(nullptr, true);
    std::vector<CPageRow> rows{page_rows::Group(cardGroup), shared[0], shared[1]};
    if (buttonsGroup != nullptr) {
        rows.push_back(page_rows::Group(buttonsGroup));
    }
    // With no partner rows in the shared list, what follows the first two rows is the buttons.
    // Without a buttons group they stay inside the card group.
    rows.insert(rows.end(), shared.begin() + 2, shared.end());
    rows.push_back(page_rows::EndGroup());
    return rows;
}

CCardSetupSheet* CCardSetupPage::CardSheet() const {
    return dynamic_cast<CCardSetupSheet*>(Sheet());
}

void CCardSetupPage::OnInitDialog() {
    CCardSetupSheet* sheet = CardSheet();
    m_bInitialised = false;
    // Nothing is exchanged while the controls are made.
    SetObject(nullptr);
    CTablePage::OnInitDialog();
    if (sheet != nullptr) {
        if (auto* names = ControlAs<QComboBox>(kCardNameId)) {
            FillCardCombo(names, sheet->WorkMap(), sheet->GetCardType(), true);
            // A sheet opened without a card name takes the first name in the list, before
            // FindCardAndPartner runs.
            if (sheet->CardName().empty() && names->count() > 0) {
                combo_list::SetCurSel(names, 0);
                sheet->SetCardName(StoredComboText(names->itemText(0)));
            }
        }
        // The card must be found first, since FillPartnerCombo asks the sheet for the card's own
        // names.
        sheet->FindCardAndPartner();
        FillPartnerCombo();
        ShowPartnerControls();
    }
    m_bModified = false;
    // Exchange returns at once while this is false, so it is set before the first load.
    m_bInitialised = true;
    Exchange(false);
}

void CCardSetupPage::OnSetActive() {
    if (m_bInitialised) {
        Exchange(false);
    }
}

bool CCardSetupPage::OnKillActive() {
    return Exchange(true);
}

// The page stores nothing itself here; the sheet saves the cards.
void CCardSetupPage::OnOK() {
    if (CCardSetupSheet* sheet = CardSheet()) {
        sheet->OnSaveCards();
    }
}

// With no sheet or card there is nothing to refuse, so the result is true and OnKillActive passes
// it on. The object is set anew on each call because the sheet's current card can change between
// calls.
bool CCardSetupPage::Exchange(bool save) {
    CCardSetupSheet* sheet = CardSheet();
    if (!m_bInitialised || sheet == nullptr || sheet->GetCardOrTemplate() == nullptr) {
        return true;
    }
    SetObject(ExchangeObject());
    return UpdateData(save);
}

CObject* CCardSetupPage::ExchangeObject() const {
    const CCardSetupSheet* sheet = CardSheet();
    return sheet != nullptr ? sheet->GetCardOrTemplate() : nullptr;
}

// While the sheet has no card name, edits mark nothing.
void CCardSetupPage::MarkModified() {
    const CCardSetupSheet* sheet = CardSheet();
    if (sheet != nullptr && !sheet->CardName().empty()) {
        SetModified(true);
        m_bModified = true;
    }
}

// Sets m_bMarked only; m_bModified is handled separately by MarkModified, OnInitDialog and
// OnCopyPaste.
void CCardSetupPage::SetModified(bool modified) {
    m_bMarked = modified;
}

void CCardSetupPage::FillPartnerCombo() {
    auto* partners = ControlAs<QComboBox>(kPartnerId);
    CCardSetupSheet* sheet = CardSheet();
    if (partners == nullptr || sheet == nullptr) {
        return;
    }
    partners->clear();
    FillCardCombo(partners, sheet->WorkMap(), sheet->GetCardType(), true);
    // A card is never its own partner: none of its names is offered.
    std::vector<std::string> own;
    // When no card is found or it lists no names, the sheet's current name stands in.
    if (sheet->GetCard() == nullptr || sheet->GetCard()->ListLineNames(own) == 0) {
        own.assign(1, sheet->CardName());
    }
    for (const std::string& name : own) {
        const int found = combo_list::FindStringExact(partners, ShownText(name));
        if (found >= 0) {
            partners->removeItem(found);
        }
    }
    // No partner is preselected here; LoadRow chooses the sheet's partner.
    combo_list::SetCurSel(partners, -1);
}

void CCardSetupPage::ShowPartnerControls() {
    const auto* redundant = ControlAs<QCheckBox>(kRedundantId);
    // Tables built without a redundant caption have no such check box and no partner controls to
    // hide.
    if (redundant == nullptr) {
        return;
    }
    const bool shown = redundant->isChecked();
    for (int id : {kPartnerId, kPartnerLabelId, kPartnerCommentId}) {
        if (QWidget* control = Control(id)) {
            control->setVisible(shown);
        }
    }
}

void CCardSetupPage::LoadRow(const CPageRow& row) {
    CCardSetupSheet* sheet = CardSheet();
    if (sheet == nullptr) {
        return;
    }
    const CCardDef* card = sheet->GetCardOrTemplate();
    switch (row.id) {
        case kCardNameId:
            if (auto* names = ControlAs<QComboBox>(kCardNameId)) {
                combo_list::SelectString(names, ShownText(sheet->CardName()));
            }
            break;
        case kCommentId:
            if (card != nullptr) {
                ControlAs<QLineEdit>(kCommentId)->setText(ShownText(card->GetLineComment(sheet->Section())));
            }
            break;
        case kRedundantId:
            // The box has no stored value of its own here: it is ticked exactly when the sheet has
            // a partner name, and the partner controls follow it.
            ControlAs<QCheckBox>(kRedundantId)->setChecked(!sheet->PartnerName().empty());
            ShowPartnerControls();
            break;
        case kPartnerId: {
            auto* partners = ControlAs<QComboBox>(kPartnerId);
            // A partner name that the list lacks shows as no choice rather than as a leftover one.
            if (sheet->PartnerName().empty() ||
                combo_list::SelectString(partners, ShownText(sheet->PartnerName())) < 0) {
                combo_list::SetCurSel(partners, -1);
            }
            break;
        }
        case kPartnerCommentId: {
            const CCardDef* partner = sheet->GetPartner();
            ControlAs<QLineEdit>(kPartnerCommentId)
                ->setText(partner != nullptr ? ShownText(partner->GetLineComment(sheet->PartnerSection()))
                                             : QString());
            break;
        }
        default:
            break;
    }
}

bool CCardSetupPage::SaveRow(const CPageRow& row) {
    CCardSetupSheet* sheet = CardSheet();
    if (sheet == nullptr) {
        return true;
    }
    CCardDef* card = sheet->GetCardOrTemplate();
    const auto* redundant = ControlAs<QCheckBox>(kRedundantId);
    const bool paired = redundant != nullptr && redundant->isChecked();
    switch (row.id) {
        case kCardNameId:
            sheet->SetCardName(StoredComboText(ControlAs<QComboBox>(kCardNameId)->currentText()));
            break;
        case kCommentId:
            if (card != nullptr) {
                card->SetLineComment(StoredComboText(ControlAs<QLineEdit>(kCommentId)->text()),
                                     sheet->Section());
            }
            break;
        case kPartnerCommentId:
            // With the box unticked the partner's comment field is hidden and its text is not
            // written.
            if (paired && sheet->GetPartner() != nullptr) {
                sheet->GetPartner()->SetLineComment(
                    StoredComboText(ControlAs<QLineEdit>(kPartnerCommentId)->text()),
                    sheet->PartnerSection());
            }
            break;
        default:
            // The partner's name changes only through its list's own handler.
            break;
    }
    return true;
}

void CCardSetupPage::OnControlEvent(int id) {
    CCardSetupSheet* sheet = CardSheet();
    if (sheet == nullptr) {
        return;
    }
    switch (id) {
        case kCardNameId:
            sheet->OnCardNameChange(*this, StoredComboText(ControlAs<QComboBox>(kCardNameId)->currentText()));
            break;
        case kPartnerId:
            sheet->OnPartnerNameChange(*this,
                                       StoredComboText(ControlAs<QComboBox>(kPartnerId)->currentText()));
            break;
        case kRedundantId:
            OnRedundantClicked();
            break;
        case kCopyPasteId:
            OnCopyPaste();
            break;
        case kFactoryId:
            OnFactory();
            break;
        default:
            MarkModified();
            break;
    }
}

void CCardSetupPage::OnRedundantClicked() {
    MarkModified();
    ShowPartnerControls();
    // Ticking only shows the partner list, where a choice goes on to the sheet's
    // OnPartnerNameChange; unticking ends the pairing at once.
    if (!ControlAs<QCheckBox>(kRedundantId)->isChecked()) {
        CardSheet()->DissolvePairing();
    }
}

// Pending edits are taken from the pages before the dialog opens on the work map, so that a copy
// starts from what the user sees.
void CCardSetupPage::OnCopyPaste() {
    CCardSetupSheet* sheet = CardSheet();
    if (sheet->IsAnyPageModified()) {
        // A value a page refuses keeps the edits and opens no copy.
        if (!sheet->TakeEveryPage()) {
            return;
        }
        sheet->ForEachCardPage(
            [](CCardSetupPage& page) {
                page.SetModified(false);
                page.m_bModified = false;
            },
            true);
    }
    sheet->StampAndSyncPartner();
    CCopySettingsDialog dialog(sheet->GetCardType(), sheet->WorkMap(), this);
    dialog.exec();
    if (dialog.m_bCopied) {
        // The lookup comes before the pages are reloaded, because each load reads the sheet's
        // current card.
        sheet->FindCards(0);
        // A copy may have changed any card of the type, the current one or
        // the ones other pages list (the Keying page's channels): every
        // made page shows the map as it is now.
        sheet->ForEachCardPage([](CCardSetupPage& page) { page.OnCardSelected(); }, true);
        SetModified(true);
        Exchange(false);
    }
}
