/*
 * Lets the user pick two logging output channels for a card while keeping one name from being
 * offered in both lists. OnInitDialog fills both lists with the same TRC and TRI names, loads the
 * stored outputs and then takes each out of the other list. After that OnOutputChosen swaps names
 * between the lists at each new choice and writes to the card at once. Output finds the strings in
 * the sheet's current card or template on every use, so the page holds no pointer to a card.
 */
#include "editor/pages/cards/CAudioDistPage.h"

#include <QComboBox>

#include "editor/pages/cards/CCardSetupSheet.h"
#include "editor/pages/cards/CardRows.h"
#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/PageText.h"
#include "editor/pages/function/FunctionPageUtils.h"
#include "model/cards/CAdcInfo.h"
#include "model/sysmap/CQelMap.h"

namespace {

// A list's text is taken up to this many characters when saved, and up to
// the other when chosen.
constexpr int kMostSavedChars = 200;
constexpr int kMostChosenChars = 100;

const CPageTable& DistTable() {
    static const CPageTable table{
        1545,
        "Audio Distribution",
        {
            card_rows::CardName().Flags(kRowReadOnly),
            page_rows::Group("Select Distribution Logging Output"),
            page_rows::Custom(CAudioDistPage::kSelectId, ERowKind::textCombo, ""),
            page_rows::Group("Unselect Distribution Logging Output"),
            page_rows::Custom(CAudioDistPage::kUnselectId, ERowKind::textCombo, ""),
            page_rows::EndGroup(),
            card_rows::Flag(CAudioDistPage::kSnapshotId, "Snapshot", &CAdcInfo::m_nSnapshot),
        },
    };
    return table;
}

void RemoveName(QComboBox* combo, const QString& name) {
    const int found = name.isEmpty() ? -1 : combo_list::FindStringExact(combo, name);
    if (found >= 0) {
        combo->removeItem(found);
    }
}

}  // namespace

CAudioDistPage::CAudioDistPage() : CCardSetupPage(DistTable()) {}

// Null when there is no sheet or the card is not a CAdcInfo, which callers must test for. Any id
// but kSelectId gives the unselect output.
std::string* CAudioDistPage::Output(int id) const {
    const CCardSetupSheet* sheet = CardSheet();
    auto* card = sheet != nullptr ? dynamic_cast<CAdcInfo*>(sheet->GetCardOrTemplate()) : nullptr;
    if (card == nullptr) {
        return nullptr;
    }
    return id == kSelectId ? &card->m_strSelectLoggingOutput : &card->m_strUnselectLoggingOutput;
}

void CAudioDistPage::OnInitDialog() {
    // The base call below ends in a load while the lists are still empty. With the flag down,
    // LoadRow and SaveRow leave the outputs alone; otherwise each stored name would look missing
    // and be cleared.
    m_bListsFilled = false;
    CCardSetupPage::OnInitDialog();
    const CCardSetupSheet* sheet = CardSheet();
    if (sheet == nullptr) {
        return;
    }
    for (int id : {kSelectId, kUnselectId}) {
        auto* combo = ControlAs<QComboBox>(id);
        combo->clear();
        FillCardCombo(combo, sheet->WorkMap(), kCardTypeTrc, false);
        FillCardCombo(combo, sheet->WorkMap(), kCardTypeTri, false);
    }
    m_bListsFilled = true;
    Exchange(false);
    // One channel is never offered for both outputs.
    if (const std::string* unselect = Output(kUnselectId)) {
        RemoveName(ControlAs<QComboBox>(kSelectId), ShownText(*unselect));
    }
    if (const std::string* select = Output(kSelectId)) {
        RemoveName(ControlAs<QComboBox>(kUnselectId), ShownText(*select));
    }
}

void CAudioDistPage::LoadRow(const CPageRow& row) {
    if (row.id != kSelectId && row.id != kUnselectId) {
        CCardSetupPage::LoadRow(row);
        return;
    }
    std::string* output = Output(row.id);
    if (!m_bListsFilled || output == nullptr) {
        return;
    }
    auto* combo = ControlAs<QComboBox>(row.id);
    const int found = output->empty() ? -1 : combo_list::FindStringExact(combo, ShownText(*output));
    combo_list::SetCurSel(combo, found);
    // A channel that is gone is no output any more.
    if (found < 0 && !output->empty()) {
        output->clear();
        MarkModified();
    }
}

bool CAudioDistPage::SaveRow(const CPageRow& row) {
    if (row.id != kSelectId && row.id != kUnselectId) {
        return CCardSetupPage::SaveRow(row);
    }
    if (std::string* output = Output(row.id); output != nullptr && m_bListsFilled) {
        *output = StoredText(ControlAs<QComboBox>(row.id)->currentText().left(kMostSavedChars));
    }
    return true;
}

void CAudioDistPage::OnControlEvent(int id) {
    if (id == kSelectId || id == kUnselectId) {
        OnOutputChosen(id);
        return;
    }
    CCardSetupPage::OnControlEvent(id);
}

void CAudioDistPage::OnOutputChosen(int id) {
    std::string* output = Output(id);
    if (output == nullptr) {
        return;
    }
    auto* other = ControlAs<QComboBox>(id == kSelectId ? kUnselectId : kSelectId);
    const QString chosen = ControlAs<QComboBox>(id)->currentText().left(kMostChosenChars);
    const QString stored = ShownText(*output);
    // Picking the stored name again, in whatever case, changes nothing.
    if (chosen.isEmpty() || chosen.compare(stored, Qt::CaseInsensitive) == 0) {
        return;
    }
    // With select on A and the user picking B, A goes back into the unselect list, unless it is
    // already there, and B leaves it. The old name was copied earlier because the output is
    // overwritten at the end.
    if (!stored.isEmpty() && combo_list::FindStringExact(other, stored) < 0) {
        combo_list::AddString(other, stored, false);
    }
    RemoveName(other, chosen);
    *output = StoredText(chosen);
    MarkModified();
}
