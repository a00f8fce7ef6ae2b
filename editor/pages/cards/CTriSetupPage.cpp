/*
 * Serves the three kinds of TRI page with one class, where the kind decides which object the rows
 * edit: the card, the card only while a section is chosen, or one receiver's record. Choosing a
 * card reloads the rows, and the Common page then also refreshes its boxes of receiver names. The
 * channel name and the redundancy box have their own handling in LoadRow and SaveRow. Card and
 * section are asked of the sheet each time, so a page keeps no pointer that a switch could leave
 * stale.
 */
#include "editor/pages/cards/CTriSetupPage.h"

#include <QCheckBox>
#include <QLineEdit>

#include "editor/pages/cards/CCardSetupSheet.h"
#include "editor/pages/cards/CardFactory.h"
#include "editor/pages/engine/PageText.h"
#include "model/cards/CTriInfo.h"
#include "widgets/CTextBox.h"

namespace {

// The receiver names of a card, one a line.
QString ReceiverNames(const CTriInfo* card) {
    if (card == nullptr) {
        return {};
    }
    QStringList names;
    // Receivers are numbered from 1, as the sheet's sections are, so the loop includes the count
    // itself.
    for (int n = 1; n <= CTriInfo::kReceiverCount; ++n) {
        names << ShownText(card->GetRcvrData(n)->m_strName);
    }
    return names.join(QStringLiteral("\r\n"));
}

// Shows the names; the box keeps their text as the card gives it ("\r\n"
// between names) in its "windowText" property, since the box itself keeps
// lines apart by "\n".
void ShowNames(CTextBox* box, const QString& names) {
    box->setPlainText(names);
    box->setProperty("windowText", names);
}

}  // namespace

CTriSetupPage::CTriSetupPage(const CPageTable& pageTable, EKind kind)
    : CCardSetupPage(pageTable), m_kind(kind) {}

CTriInfo* CTriSetupPage::Card() const {
    const CCardSetupSheet* sheet = CardSheet();
    return sheet != nullptr ? dynamic_cast<CTriInfo*>(sheet->GetCardOrTemplate()) : nullptr;
}

// Null without a card or with section 0, so callers must check. The sheet needs no test of its
// own, because Card() is non-null only when there is a sheet.
CTriRcvrData* CTriSetupPage::Receiver() const {
    const CCardSetupSheet* sheet = CardSheet();
    CTriInfo* card = Card();
    return card != nullptr && sheet->Section() != 0 ? card->GetRcvrData(sheet->Section()) : nullptr;
}

CObject* CTriSetupPage::ExchangeObject() const {
    switch (m_kind) {
        case EKind::receiver:
            return Receiver();
        case EKind::common:
            // Without a section the Common page has no object to edit, even when Card() would
            // still give one.
            return CardSheet() != nullptr && CardSheet()->Section() != 0 ? Card() : nullptr;
        default:
            return Card();
    }
}

QWidget* CTriSetupPage::MakeCustomControl(const CPageRow& row) {
    if (row.id == kReceiverNamesId || row.id == kPartnerNamesId) {
        auto* names = new CTextBox(this);
        names->setReadOnly(true);
        names->setFixedHeight(64);
        return names;
    }
    return CCardSetupPage::MakeCustomControl(row);
}

void CTriSetupPage::OnInitDialog() {
    CCardSetupPage::OnInitDialog();
    // OnCardSelected is where the name boxes get their text, so the Common page runs it once at
    // the start instead of waiting for a choice.
    if (m_kind == EKind::common) {
        OnCardSelected();
    }
}

void CTriSetupPage::OnCardSelected() {
    Exchange(false);
    if (m_kind != EKind::common) {
        return;
    }
    if (CardSheet() != nullptr && CardSheet()->Section() != 0) {
        if (auto* names = ControlAs<CTextBox>(kReceiverNamesId)) {
            ShowNames(names, ReceiverNames(Card()));
        }
    }
    // This runs with or without a section; OnPartnerChanged decides for itself whether there are
    // names to show.
    OnPartnerChanged();
}

void CTriSetupPage::OnPartnerChanged() {
    auto* names = ControlAs<CTextBox>(kPartnerNamesId);
    const CCardSetupSheet* sheet = CardSheet();
    if (names == nullptr || sheet == nullptr) {
        return;
    }
    const auto* partner = dynamic_cast<const CTriInfo*>(sheet->GetPartner());
    // With no partner section, or a partner that is not a TRI, the box is emptied so that it does
    // not keep the names of an earlier partner.
    ShowNames(names, sheet->PartnerSection() != 0 && partner != nullptr ? ReceiverNames(partner) : QString());
}

void CTriSetupPage::OnFactory() {
    if (CCardSetupSheet* sheet = CardSheet()) {
        // Every receiver takes its defaults; the partner's name stays.
        ApplyFactorySettings(*sheet, "Use default data for all sections of this Tri-Receive card?",
                             CTriInfo(), 0);
    }
}

void CTriSetupPage::LoadRow(const CPageRow& row) {
    if (row.id == kChannelNameId) {
        const CTriRcvrData* receiver = Receiver();
        if (receiver != nullptr) {
            // A receiver without a channel name goes by its own name.
            const std::string& shown =
                receiver->m_strChannelName.empty() ? receiver->m_strName : receiver->m_strChannelName;
            ControlAs<QLineEdit>(kChannelNameId)->setText(ShownText(shown));
        }
        return;
    }
    CCardSetupPage::LoadRow(row);
}

bool CTriSetupPage::SaveRow(const CPageRow& row) {
    if (row.id == kChannelNameId) {
        if (CTriRcvrData* receiver = Receiver()) {
            const std::string typed = StoredText(ControlAs<QLineEdit>(kChannelNameId)->text());
            // An emptied edit stores the receiver's own name: for a receiver named "Tower",
            // clearing the field saves "Tower" as the channel name.
            receiver->m_strChannelName = typed.empty() ? receiver->m_strName : typed;
        }
        return true;
    }
    // Only the Common page stores the box here; on the other kinds the row goes to the base class.
    if (row.id == kRedundantId && m_kind == EKind::common) {
        // The box follows the partner's name; its state is the stored flag.
        if (CTriInfo* card = Card(); card != nullptr && CardSheet()->Section() != 0) {
            card->m_nRedundant = ControlAs<QCheckBox>(kRedundantId)->isChecked() ? 1 : 0;
        }
        return true;
    }
    return CCardSetupPage::SaveRow(row);
}
