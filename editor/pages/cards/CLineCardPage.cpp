/*
 * Binds a page's rows to one line of a QPL or QTI card, looked up anew on each exchange from the
 * sheet's current card and section. Edits mark the page modified, and a save can pass the card on
 * to its partner.
 */
#include "editor/pages/cards/CLineCardPage.h"

#include "editor/pages/cards/CCardSetupSheet.h"
#include "editor/pages/cards/LinePairing.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"

CLineCardPage::CLineCardPage(const CPageTable& pageTable, bool partnerFollows)
    : CCardSetupPage(pageTable), m_bPartnerFollows(partnerFollows) {}

CObject* CLineCardPage::ExchangeObject() const {
    const CCardSetupSheet* sheet = CardSheet();
    CCardDef* card = sheet != nullptr ? sheet->GetCardOrTemplate() : nullptr;
    // Without a sheet the card is null, both casts fail and the page has no object to edit.
    if (auto* qpl = dynamic_cast<CQplInfo*>(card)) {
        return qpl->GetLineInfo(sheet->Section());
    }
    if (auto* qti = dynamic_cast<CQtiInfo*>(card)) {
        return qti->GetLineInfo(sheet->Section());
    }
    return nullptr;
}

void CLineCardPage::OnControlEvent(int id) {
    switch (id) {
        case kCardNameId:
        case kCopyPasteId:
        case kFactoryId:
            CCardSetupPage::OnControlEvent(id);
            break;
        // These events stop here and do not reach the base class.
        default:
            // A line's change counts whether or not a card is named.
            SetModified(true);
            m_bModified = true;
            break;
    }
}

bool CLineCardPage::OnSaved() {
    const CCardSetupSheet* sheet = CardSheet();
    if (!m_bPartnerFollows || sheet == nullptr) {
        return true;
    }
    CCardDef* card = sheet->GetCardOrTemplate();
    // The whole card is copied, not just the line shown.
    if (CCardDef* partner = PairedLineCard(sheet->WorkMap(), card)) {
        partner->CopySettingsFrom(card, 0);
    }
    return true;
}
