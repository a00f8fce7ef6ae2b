#pragma once

#include <functional>
#include <memory>
#include <string>

#include "editor/pages/cards/CCardSetupPage.h"

class CCardDef;

// The first page of a card sheet whose "Factory" asks the question and
// gives the card (or the template) the settings of a new card of its type,
// for every line; a redundant line card's partner takes them too.
class CFactoryCardPage : public CCardSetupPage {
public:
    using FactoryCard = std::function<std::unique_ptr<CCardDef>()>;

    CFactoryCardPage(const CPageTable& pageTable, std::string question, FactoryCard factory);

    void OnFactory() override;

private:
    std::string m_question;
    FactoryCard m_factory;
};
