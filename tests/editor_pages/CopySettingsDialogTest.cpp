// The Copy Settings dialog of the card pages: one source into the chosen
// destinations, each keeping its own type and place.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "editor/pages/cards/CCopySettingsDialog.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/sysmap/CQelMap.h"

namespace {

// The cage and slot are set while the card is still owned here, and the raw pointer is taken
// before the move, since the unique_ptr is empty after it. The map owns the card from then on, so
// the result is good only while the map holds that card.
template <class T>
T* Place(CQelMap& map, const std::string& name, uint16_t cage, uint16_t slot) {
    auto card = std::make_unique<T>();
    card->m_card.m_wCage = cage;
    card->m_card.m_wSlot = slot;
    T* held = card.get();
    map.SetCard(name, std::move(card));
    return held;
}

// The text must match exactly one entry. A failed assertion leaves only this helper, not the test
// that called it. Selecting adds to what is already selected where the list allows several, so
// repeated calls on the destinations build up a set.
void Choose(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    found.front()->setSelected(true);
}

TEST(CopySettingsDialogTest, CopiesIntoEveryChosenCardKeepingItsPlace) {
    CQelMap map;
    CTrcInfo* source = Place<CTrcInfo>(map, "North", 0, 1);
    source->m_nRadioPatch = 1;
    CTrcInfo* first = Place<CTrcInfo>(map, "South", 2, 7);
    CTrcInfo* second = Place<CTrcInfo>(map, "East", 3, 9);
    CTrcInfo* untouched = Place<CTrcInfo>(map, "West", 1, 1);
    CCopySettingsDialog dialog(kCardTypeTrc, map, nullptr);
    auto* sources = dialog.findChild<QListWidget*>(QStringLiteral("590"));
    auto* destinations = dialog.findChild<QListWidget*>(QStringLiteral("596"));
    ASSERT_NE(sources, nullptr);
    ASSERT_NE(destinations, nullptr);
    EXPECT_EQ(sources->count(), 4);
    // East was placed third but is listed first, so entries do not follow the order of placing.
    EXPECT_EQ(sources->item(0)->text(), QStringLiteral("East"));

    // Nothing without a source.
    Choose(destinations, QStringLiteral("South"));
    dialog.findChild<QPushButton*>(QStringLiteral("591"))->click();
    EXPECT_FALSE(dialog.m_bCopied);
    // The West card is never chosen and serves as the yardstick for an unchanged value.
    EXPECT_EQ(first->m_nRadioPatch, untouched->m_nRadioPatch);

    Choose(sources, QStringLiteral("North"));
    Choose(destinations, QStringLiteral("East"));
    // South is still selected from the first attempt, so the destinations are now South, East and
    // the source itself.
    Choose(destinations, QStringLiteral("North"));
    dialog.findChild<QPushButton*>(QStringLiteral("591"))->click();
    EXPECT_TRUE(dialog.m_bCopied);
    for (const CTrcInfo* copied : {first, second}) {
        EXPECT_EQ(copied->m_nRadioPatch, 1);
        EXPECT_EQ(copied->GetCardType(), kCardTypeTrc);
    }
    EXPECT_EQ(first->m_card.m_wCage, 2);
    EXPECT_EQ(first->m_card.m_wSlot, 7);
    EXPECT_EQ(second->m_card.m_wSlot, 9);
    EXPECT_NE(untouched->m_nRadioPatch, 1);
}

TEST(CopySettingsDialogTest, QplLinesAreListedAndCopiedOneByOne) {
    CQelMap map;
    auto* from = Place<CQplInfo>(map, "Q1", 0, 0);
    auto* to = Place<CQplInfo>(map, "Q2", 0, 1);
    for (int line = 1; line <= 4; ++line) {
        from->SetLineName("Q1-" + std::to_string(line), line);
        to->SetLineName("Q2-" + std::to_string(line), line);
    }
    from->GetLineInfo(2)->m_nDigitDuration = 321;
    CCopySettingsDialog dialog(kCardTypeQpl, map, nullptr);
    auto* sources = dialog.findChild<QListWidget*>(QStringLiteral("590"));
    // Each card by its name and its lines 2 to 4.
    EXPECT_EQ(sources->count(), 8);
    Choose(sources, QStringLiteral("Q1-2"));
    Choose(dialog.findChild<QListWidget*>(QStringLiteral("596")), QStringLiteral("Q2-3"));
    dialog.OnCopy();
    EXPECT_EQ(to->GetLineInfo(3)->m_nDigitDuration, 321);
    EXPECT_NE(to->GetLineInfo(2)->m_nDigitDuration, 321);
}

}  // namespace
