/*
 * Checks that the factory turns a card definition into a separate runtime object of the same
 * class, and that it refuses definitions it has no class for. The card type selects the class, and
 * the definition's own class must agree with it. The last test covers the keys that identify phone
 * lines.
 */
#include <gtest/gtest.h>

#include <memory>

#include "model/cards/CAdcInfo.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcEfjInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTrcTelInfo.h"
#include "model/cards/CTriEfjInfo.h"
#include "model/cards/CTriInfo.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/cards/RtCardFactory.h"

namespace {

struct FactoryCase {
    std::unique_ptr<CCardDef> (*make)();
    bool driven;
};

// Sets values a newly built card would not have, so a real copy can be told from a default object
// of the right class.
template <class D>
std::unique_ptr<CCardDef> Make() {
    auto card = std::make_unique<D>();
    card->m_strComment = "copied";
    card->m_card.m_wCage = 3;
    card->m_card.m_wSlot = 9;
    return card;
}

}  // namespace

// A driven card type's runtime object is a copy of its definition that
// answers to the definition's class (the card runtimes that register a
// creator derive from it without a runtime class of their own).
TEST(RtCardFactoryTest, DrivenTypesGetACopyOfTheirDefinition) {
    const FactoryCase cases[] = {
        {&Make<CTrcInfo>, true}, {&Make<CPicInfo>, true},     {&Make<CTriInfo>, true},
        {&Make<CAdcInfo>, true}, {&Make<CTrcTelInfo>, true},  {&Make<CQplInfo>, true},
        {&Make<CQtiInfo>, true}, {&Make<CTriEfjInfo>, false}, {&Make<CTrcEfjInfo>, false},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<CCardDef> definition = c.make();
        const char* name = definition->GetRuntimeClass()->m_lpszClassName;
        EXPECT_EQ(RtCardDefinitionClass(definition->GetCardType()) != nullptr, c.driven) << name;
        std::unique_ptr<CCardDef> card = CreateRtCard(*definition);
        if (!c.driven) {
            EXPECT_EQ(card, nullptr) << name;
            // There is no object to compare for such a type, so the checks below are skipped.
            continue;
        }
        ASSERT_NE(card, nullptr) << name;
        EXPECT_NE(card.get(), definition.get());
        EXPECT_EQ(card->GetRuntimeClass(), definition->GetRuntimeClass()) << name;
        EXPECT_EQ(card->m_strComment, "copied") << name;
        EXPECT_EQ(card->IsEqual(*definition), 1) << name;
    }
    EXPECT_EQ(RtCardDefinitionClass(kCardTypeCic), nullptr);
    // Numbers outside the driven types, including a negative one, give null, so the type can be
    // passed without a range check.
    EXPECT_EQ(RtCardDefinitionClass(0), nullptr);
    EXPECT_EQ(RtCardDefinitionClass(11), nullptr);
    EXPECT_EQ(RtCardDefinitionClass(-1), nullptr);
}

TEST(RtCardFactoryTest, DefinitionOfAnotherClassThanItsTypeGetsNothing) {
    CTrcInfo trc;
    // Both types set in this test are driven ones. The null comes from the class not matching, so
    // changing the type alone does not make a definition usable.
    trc.SetCardType(kCardTypeQti);
    EXPECT_EQ(CreateRtCard(trc), nullptr);
    CTriEfjInfo efj;
    efj.SetCardType(kCardTypeTri);
    EXPECT_EQ(CreateRtCard(efj), nullptr);
}

TEST(RtCardFactoryTest, LineKeys) {
    // The first number goes into the high byte and the card index into the low one: 3 and 0x35
    // give 0x0335.
    EXPECT_EQ(MakeLineKey(0, 0x23), 0x0023);
    EXPECT_EQ(MakeLineKey(3, 0x35), 0x0335);
    // Only the low 8 bits of the card index are in the key.
    EXPECT_EQ(MakeLineKey(1, 0x1FF), 0x01FF);
    // The line builds its address in the same way, from 1 and 0x35.
    CPhoneLine line("911-2", 1, nullptr, kCardTypeQti, 0x35);
    EXPECT_EQ(line.GetLineAddress(), 0x0135);
    EXPECT_EQ(line.GetName(), "911-2");
}
