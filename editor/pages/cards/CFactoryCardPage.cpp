/*
 * Answers the factory button with a new card from the stored callback, whose settings go to the
 * sheet's card or template and then to its paired card.
 */
#include "editor/pages/cards/CFactoryCardPage.h"

#include <utility>

#include "editor/pages/cards/CCardSetupSheet.h"
#include "editor/pages/cards/CardFactory.h"
#include "editor/pages/cards/LinePairing.h"
#include "model/cards/CCardDef.h"

CFactoryCardPage::CFactoryCardPage(const CPageTable& pageTable, std::string question, FactoryCard factory)
    : CCardSetupPage(pageTable), m_question(std::move(question)), m_factory(std::move(factory)) {}

void CFactoryCardPage::OnFactory() {
    CCardSetupSheet* sheet = CardSheet();
    if (sheet == nullptr) {
        return;
    }
    const std::unique_ptr<CCardDef> factory = m_factory();
    if (!ApplyFactorySettings(*sheet, m_question, *factory, 0)) {
        return;
    }
    // Reached only once the settings were applied; otherwise the partner keeps its own too.
    if (CCardDef* partner = PairedLineCard(sheet->WorkMap(), sheet->GetCardOrTemplate())) {
        partner->CopySettingsFrom(factory.get(), 0);
    }
}
