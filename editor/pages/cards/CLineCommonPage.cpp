/*
 * Shows the line names of a sheet's card and pairs that card with a redundant partner of the same
 * type. The pairing lives in the cards themselves, as a flag and a partner name reached through
 * LinePairingOf; the controls mirror it. LoadRow fills the controls from the cards, while
 * ApplyRedundant and Repair change the cards as soon as a control is used and do not wait for
 * SaveRow. Repair ends by loading the page again, so the controls follow what was stored.
 */
#include "editor/pages/cards/CLineCommonPage.h"

#include <QCheckBox>
#include <QComboBox>

#include "editor/pages/cards/CCardSetupSheet.h"
#include "editor/pages/cards/LinePairing.h"
#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/PageText.h"
#include "editor/pages/function/FunctionPageUtils.h"
#include "model/cards/CCardDef.h"
#include "model/sysmap/CQelMap.h"
#include "widgets/CTextBox.h"

namespace {

// The line names of a card, each followed by CR LF.
QString LineNames(const CCardDef* card) {
    if (card == nullptr) {
        return {};
    }
    std::vector<std::string> names;
    card->ListLineNames(names);
    QString text;
    for (const std::string& name : names) {
        // Two names A and B give "A\r\nB\r\n", so the last line is ended too; a null card or one
        // without names gives an empty text.
        text += ShownText(name) + QStringLiteral("\r\n");
    }
    return text;
}

// Shows the names; the box keeps their text as the card gives it in its
// "windowText" property, since the box itself keeps lines apart by "\n".
void ShowNames(CTextBox* box, const QString& names) {
    box->setPlainText(names);
    box->setProperty("windowText", names);
}

}  // namespace

CLineCommonPage::CLineCommonPage(const CPageTable& pageTable, bool cardNamesOnly)
    : CCardSetupPage(pageTable), m_bCardNamesOnly(cardNamesOnly) {}

// The partner list and its names have no case of their own in LoadRow: the redundancy row loads
// all three controls together.
std::vector<CPageRow> CLineCommonPage::Rows(const char* cardCaption, const char* redundantCaption) {
    using page_rows::Custom;
    using page_rows::Group;
    return {
        Group(cardCaption),
        Custom(kCardNameId, ERowKind::textCombo, "").Flags(kRowSorted),
        Custom(kLineNamesId, ERowKind::custom, ""),
        Group("Redundancy"),
        Custom(kRedundantId, ERowKind::check, redundantCaption),
        Custom(kPartnerId, ERowKind::textCombo, "").Flags(kRowSorted),
        Custom(kPartnerNamesId, ERowKind::custom, ""),
        page_rows::EndGroup(),
    };
}

QWidget* CLineCommonPage::MakeCustomControl(const CPageRow& row) {
    if (row.id == kLineNamesId || row.id == kPartnerNamesId) {
        auto* names = new CTextBox(this);
        names->setReadOnly(true);
        names->setFixedHeight(72);
        return names;
    }
    return CCardSetupPage::MakeCustomControl(row);
}

void CLineCommonPage::OnInitDialog() {
    CCardSetupPage::OnInitDialog();
    CCardSetupSheet* sheet = CardSheet();
    if (sheet == nullptr) {
        return;
    }
    if (m_bCardNamesOnly) {
        auto* names = ControlAs<QComboBox>(kCardNameId);
        names->clear();
        // The list is filled afresh, since the last argument set to false leaves out the other
        // lines' names.
        FillCardCombo(names, sheet->WorkMap(), sheet->GetCardType(), false);
        // A sheet opened without a card name takes the first card listed. The name is set before
        // FindCardAndPartner, which looks the card up, and both come before the rows are loaded
        // below.
        if (sheet->CardName().empty() && names->count() > 0) {
            combo_list::SetCurSel(names, 0);
            sheet->SetCardName(StoredComboText(names->itemText(0)));
            sheet->FindCardAndPartner();
        }
    }
    Exchange(false);
    // Opening the page of a paired card pairs it again, as a click would.
    ApplyRedundant();
    // ApplyRedundant can reach Repair, which marks the page changed. The marks are cleared after
    // it, so that merely opening the page does not count as an edit.
    SetModified(false);
    m_bModified = false;
}

void CLineCommonPage::OnCardSelected() {
    Exchange(false);
}

void CLineCommonPage::FillLinePartners() {
    auto* partners = ControlAs<QComboBox>(kPartnerId);
    const CCardSetupSheet* sheet = CardSheet();
    if (partners == nullptr || sheet == nullptr) {
        return;
    }
    partners->clear();
    FillCardCombo(partners, sheet->WorkMap(), sheet->GetCardType(), false);
    // A card is never its own partner, by its key or its first line's name.
    if (const CCardDef* card = sheet->GetCard()) {
        // With no card, as when the template is edited, this is skipped and the whole list stays.
        // An empty name removes nothing.
        for (const std::string& own : {sheet->WorkMap().GetCardNameOf(*card), card->GetLineName(1)}) {
            const int found = combo_list::FindStringExact(partners, ShownText(own));
            if (!own.empty() && found >= 0) {
                partners->removeItem(found);
            }
        }
    }
    // Nothing is left selected, so a caller that wants a partner shown has to select it after this
    // call.
    combo_list::SetCurSel(partners, -1);
}

void CLineCommonPage::ShowPairing(bool shown) {
    for (int id : {kPartnerId, kPartnerNamesId}) {
        if (QWidget* control = Control(id)) {
            control->setVisible(shown);
        }
    }
}

void CLineCommonPage::LoadRow(const CPageRow& row) {
    CCardSetupSheet* sheet = CardSheet();
    if (sheet == nullptr) {
        return;
    }
    // Names and pairing may come from the template, but the card list is touched only for a real
    // card, since the template has no entry there.
    CCardDef* card = sheet->GetCardOrTemplate();
    const CLinePairing pairing = LinePairingOf(card);
    switch (row.id) {
        case kCardNameId:
            if (const CCardDef* current = sheet->GetCard()) {
                combo_list::SelectString(ControlAs<QComboBox>(kCardNameId),
                                         ShownText(sheet->WorkMap().GetCardNameOf(*current)));
            }
            break;
        case kLineNamesId:
            ShowNames(ControlAs<CTextBox>(kLineNamesId), LineNames(card));
            break;
        case kRedundantId: {
            // The box is ticked by any flag other than 0, the partner controls appear only for 1.
            // A flag of 2 therefore shows a ticked box without partner controls until
            // ApplyRedundant sets it to 1.
            const bool paired = pairing && *pairing.flag == 1;
            ControlAs<QCheckBox>(kRedundantId)->setChecked(pairing && *pairing.flag != 0);
            ShowPairing(paired);
            // The refill drops the selection, so it has to come before the stored partner is
            // selected.
            FillLinePartners();
            QString partnerNames;
            if (paired && !pairing.partner->empty()) {
                auto* partners = ControlAs<QComboBox>(kPartnerId);
                const int found = combo_list::SelectString(partners, ShownText(*pairing.partner));
                combo_list::SetCurSel(partners, found >= 0 ? found : 0);
                const CCardDef* partner = sheet->WorkMap().FindCard(*pairing.partner);
                // The names box stays empty when the stored partner is not in the map or is a card
                // of another type.
                if (partner != nullptr && partner->GetCardType() == sheet->GetCardType()) {
                    partnerNames = LineNames(partner);
                }
            }
            ShowNames(ControlAs<CTextBox>(kPartnerNamesId), partnerNames);
            break;
        }
        default:
            break;
    }
}

bool CLineCommonPage::SaveRow(const CPageRow& row) {
    if (row.id == kRedundantId) {
        // Only the flag is written here; the partner's name was stored by Repair when the partner
        // was chosen.
        if (const CLinePairing pairing = LinePairingOf(CardSheet()->GetCardOrTemplate())) {
            *pairing.flag = ControlAs<QCheckBox>(kRedundantId)->isChecked() ? 1 : 0;
        }
    }
    // The card list only chooses; the names are the map's.
    return true;
}

void CLineCommonPage::OnControlEvent(int id) {
    switch (id) {
        case kRedundantId:
            ApplyRedundant();
            // Clearing the box, or ticking it with no partner to choose, never reaches Repair, so
            // the change is marked here. Choosing a partner needs no mark here because Repair sets
            // it once it goes through.
            MarkChanged();
            break;
        case kPartnerId:
            Repair(StoredComboText(ControlAs<QComboBox>(kPartnerId)->currentText()));
            break;
        default:
            CCardSetupPage::OnControlEvent(id);
            break;
    }
}

void CLineCommonPage::MarkChanged() {
    SetModified(true);
    m_bModified = true;
}

void CLineCommonPage::ApplyRedundant() {
    CCardSetupSheet* sheet = CardSheet();
    CCardDef* card = sheet != nullptr ? sheet->GetCardOrTemplate() : nullptr;
    const CLinePairing pairing = LinePairingOf(card);
    if (!pairing) {
        return;
    }
    const bool checked = ControlAs<QCheckBox>(kRedundantId)->isChecked();
    ShowPairing(checked);
    if (!checked) {
        // Both cards leave the pairing.
        UnpairLineCard(PairedLineCard(sheet->WorkMap(), card));
        UnpairLineCard(card);
        ShowNames(ControlAs<CTextBox>(kPartnerNamesId), QString());
        return;
    }
    *pairing.flag = 1;
    auto* partners = ControlAs<QComboBox>(kPartnerId);
    // A partner already stored is paired again if the list still has it; otherwise the flag stays
    // 1 and no cards are changed. With no partner stored, the first card of the list is taken, so
    // ticking the box is enough to make a pair.
    if (!pairing.partner->empty()) {
        if (combo_list::SelectString(partners, ShownText(*pairing.partner)) >= 0) {
            Repair(StoredComboText(partners->currentText()));
        }
    } else if (partners->count() > 0) {
        combo_list::SetCurSel(partners, 0);
        Repair(StoredComboText(partners->currentText()));
    }
}

void CLineCommonPage::Repair(const std::string& chosen) {
    CCardSetupSheet* sheet = CardSheet();
    // Only a card of the map pairs; the template has no name to be named by.
    CCardDef* card = sheet != nullptr ? sheet->GetCard() : nullptr;
    if (card == nullptr || chosen.empty()) {
        return;
    }
    CQelMap& map = sheet->WorkMap();
    CCardDef* chosenCard = map.FindCard(chosen);
    // A card cannot pair with itself or with another type. This returns before anything is let go,
    // so a refused choice leaves the old pairs whole.
    if (chosenCard == card || (chosenCard != nullptr && chosenCard->GetCardType() != sheet->GetCardType())) {
        return;
    }
    // The chosen card's partner and the card's own one are let go first.
    UnpairLineCard(PairedLineCard(map, chosenCard));
    UnpairLineCard(PairedLineCard(map, card));
    if (chosenCard != nullptr) {
        // The settings are copied before the flag and partner name are written, so whatever the
        // copy brings, the chosen card ends up naming this card.
        chosenCard->CopySettingsFrom(card, 0);
        const CLinePairing theirs = LinePairingOf(chosenCard);
        *theirs.flag = 1;
        *theirs.partner = map.GetCardNameOf(*card);
        const CLinePairing own = LinePairingOf(card);
        *own.flag = 1;
        *own.partner = chosen;
    }
    Exchange(false);
    MarkChanged();
}
