/*
 * Edits a channel cell whose receive and transmit lists depend on each other. The transmit list is
 * filled when the controls are made, then fitted to the receive channel after loading and at each
 * receive choice; a transmit choice acts on the receive list only when it is assignable. The
 * transmit channel goes through the same binding routines as the target, but with the cell's own
 * transmit fields. The burst row is left to the base class, which reaches the cell through
 * TypedBurst.
 */
#include "editor/pages/function/CChannelCellPage.h"

#include <QComboBox>
#include <QLineEdit>

#include "editor/pages/engine/ComboList.h"
#include "editor/pages/engine/DtmfFilter.h"
#include "editor/pages/function/FunctionNames.h"
#include "model/cards/CCardDef.h"
#include "model/functions/CChannelCell.h"
#include "model/sysmap/CQelMap.h"
#include "platform/Cp1252.h"

namespace {

// The receive channels a channel cell offers: TRC cards, TRI cards with
// their receivers, assignable channels.
constexpr uint16_t kReceiveMask = BIND_TRC | BIND_TRI_RECEIVERS | BIND_ASSIGNABLE;
// The transmit channels: "  None", "  Above", TRC cards, assignable channels.
constexpr uint16_t kTransmitMask = BIND_NONE | BIND_ABOVE | BIND_TRC | BIND_ASSIGNABLE;

QString Name(uint16_t code) {
    return QString::fromStdString(FindNameByCode(code, BindingNames()));
}

}  // namespace

uint16_t CChannelCellPage::TargetMask() const {
    return Function() != nullptr ? kReceiveMask : CFunctionPage::TargetMask();
}

void CChannelCellPage::OnControlsMade() {
    CFunctionPage::OnControlsMade();
    if (auto* transmit = ControlAs<QComboBox>(kTransmitId)) {
        FillTargetCombo(transmit, kTransmitMask);
    }
    // Needs the burst edit to exist, so it comes after the base class has made the controls.
    SetUpTypedBurst();
}

void CChannelCellPage::OnLoaded() {
    SyncTransmitChannel();
}

void CChannelCellPage::LoadRow(const CPageRow& row) {
    auto* cell = dynamic_cast<CChannelCell*>(Function());
    if (cell == nullptr) {
        CFunctionPage::LoadRow(row);
        return;
    }
    if (row.id == kTransmitId) {
        CBindingRef transmit{cell->m_wTxBindingKind, cell->m_wTxAssignableChannel, cell->m_txCard, nullptr};
        LoadBinding(ControlAs<QComboBox>(kTransmitId), transmit);
    } else if (row.id == kBurstId) {
        LoadTypedBurst();
    } else {
        CFunctionPage::LoadRow(row);
    }
}

// Hands out references to the cell's own fields, so what the base class writes lands in the cell
// at once.
std::optional<CBurstEditPage::CBurstRef> CChannelCellPage::TypedBurst() {
    auto* cell = dynamic_cast<CChannelCell*>(Function());
    if (cell == nullptr) {
        return std::nullopt;
    }
    return CBurstRef{cell->m_wBurstType, cell->m_fBurstFrequency, cell->m_strBurstDigits};
}

bool CChannelCellPage::SaveRow(const CPageRow& row) {
    auto* cell = dynamic_cast<CChannelCell*>(Function());
    if (cell == nullptr) {
        return CFunctionPage::SaveRow(row);
    }
    if (row.id == kTransmitId) {
        CBindingRef transmit{cell->m_wTxBindingKind, cell->m_wTxAssignableChannel, cell->m_txCard, nullptr};
        SaveBinding(ControlAs<QComboBox>(kTransmitId), transmit);
        return true;
    }
    if (row.id != kBurstId) {
        return CFunctionPage::SaveRow(row);
    }
    return SaveTypedBurst();
}

void CChannelCellPage::OnControlEvent(int id) {
    if (id == kTargetId) {
        SyncTransmitChannel();
    } else if (id == kTransmitId) {
        OnTransmitCloseUp();
    } else if (id == kBurstTypeId) {
        OnBurstTypeChange();
    } else if (id == kBurstId) {
        OnBurstEdit();
    }
}

void CChannelCellPage::OnTransmitCloseUp() {
    auto* transmit = ControlAs<QComboBox>(kTransmitId);
    auto* receive = ControlAs<QComboBox>(kTargetId);
    if (transmit == nullptr || receive == nullptr) {
        return;
    }
    // Only an assignable choice is copied across; a card, "  None" or "  Above" leaves the receive
    // channel alone.
    const QString text = combo_list::SelectedText(transmit);
    if (text.contains(QStringLiteral("ASSIGNABLE"))) {
        combo_list::SelectString(receive, text);
    }
}

// Works from the receive list's selected text and the card found under that name. TRC selects "
// Above", adding it if needed; another card removes it; an assignable channel is selected on the
// transmit side as well and changes nothing else in the list.
void CChannelCellPage::SyncTransmitChannel() {
    auto* transmit = ControlAs<QComboBox>(kTransmitId);
    auto* receive = ControlAs<QComboBox>(kTargetId);
    if (transmit == nullptr || receive == nullptr) {
        return;
    }
    const QString text = combo_list::SelectedText(receive).left(63);
    // Stays null when nothing is selected or the page has no map; the type tests below allow for
    // that.
    const CCardData* card = nullptr;
    if (!text.isEmpty() && Services().map != nullptr) {
        card = Services().map->FindCardData(Utf8ToCp1252(text.toStdString()));
    }
    if (text.contains(QStringLiteral("ASSIGNABLE"))) {
        combo_list::SelectString(transmit, text);
        return;
    }
    const bool trc = card != nullptr && card->m_nCardType == kCardTypeTrc;
    const bool tri = card != nullptr && card->m_nCardType == kCardTypeTri;
    const int above = combo_list::FindStringExact(transmit, Name(BIND_ABOVE));
    if (above < 0) {
        // "  Above" is missing here, for instance after an earlier non-TRC choice took it out, so
        // a TRC card gets it back and selected at once.
        if (transmit->count() > 1 && trc) {
            combo_list::SetCurSel(transmit, combo_list::AddString(transmit, Name(BIND_ABOVE), true));
        } else if (tri) {
            combo_list::SetCurSel(transmit, combo_list::FindStringExact(transmit, Name(BIND_NONE)));
        }
        return;
    }
    if (trc) {
        combo_list::SetCurSel(transmit, above);
        return;
    }
    // With no card to judge by, a list of more than two entries stays as it is, "  Above"
    // included.
    if (card == nullptr && transmit->count() > 2) {
        return;
    }
    // The entry about to be removed must not stay selected, so the choice moves to "  None" first.
    if (combo_list::GetCurSel(transmit) == above) {
        combo_list::SetCurSel(transmit, combo_list::FindStringExact(transmit, Name(BIND_NONE)));
    }
    // Kept as text, because removing an entry shifts the ones after it: with "  Above" at 1 and
    // the choice at 2, the choice is at 1 afterwards.
    const QString kept = combo_list::SelectedText(transmit);
    transmit->removeItem(above);
    combo_list::SetCurSel(transmit, kept.isEmpty() ? -1 : combo_list::FindStringExact(transmit, kept));
}
