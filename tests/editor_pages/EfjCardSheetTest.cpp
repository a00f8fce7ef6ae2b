// The TRI-EFJ and TRC-EFJ sheets: the operator position and patch cards of
// a TRI-EFJ (never the same patch card twice), the levels' bounds and
// "Factory", which resets the levels and keeps the names.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "editor/pages/cards/CCardSetupPage.h"
#include "editor/pages/cards/CTrcEfjSetupSheet.h"
#include "editor/pages/cards/CTriEfjSetupSheet.h"
#include "editor/pages/engine/PageMessages.h"
#include "model/cards/CTrcEfjInfo.h"
#include "model/cards/CTriEfjInfo.h"
#include "tests/editor_pages/CardSheetFixture.h"

namespace efj_card_sheet_test {

// The values are used as page numbers when a control is looked up, so they must follow the order
// of the sheet's pages.
enum EPage { kCardPage, kSettingsPage, kHelpPage };

// Two patch cards and two positions give every list a real choice. The cards are added in the
// constructor, before a test opens the sheet, and the tests change them through the map first.
class TriEfjSetupSheetTest : public CCardSheetTest<CTriEfjSetupSheet> {
protected:
    TriEfjSetupSheetTest() {
        AddCard("EFJ1", kCardTypeTriEfj, 0, 2);
        AddCard("PATCH A", kCardTypeTrcEfj, 0, 3);
        AddCard("PATCH B", kCardTypeTrcEfj, 0, 4);
        AddCard("POS1", kCardTypePic, 0, 5);
        AddCard("POS2", kCardTypePic, 0, 6);
    }
    // Fixes the card type so that tests can leave it out. This method hides the base template of
    // the same name, which is why the call has to name the base class.
    CTriEfjInfo* Work(const std::string& name) const { return CCardSheetTest::Work<CTriEfjInfo>(name); }
    QStringList Entries(int id) {
        auto* combo = On<QComboBox>(kSettingsPage, id);
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i) {
            entries << combo->itemText(i);
        }
        return entries;
    }
};

using TrcEfjSetupSheetTest = CCardSheetTest<CTrcEfjSetupSheet>;

TEST_F(TriEfjSetupSheetTest, ListsOfferThePositionsAndThePatchCards) {
    Card<CTriEfjInfo>("EFJ1")->m_strOperatorPosition = "POS2";
    Card<CTriEfjInfo>("EFJ1")->m_strPatchCard1 = "PATCH B";
    // A patch card that is no longer there shows " None".
    Card<CTriEfjInfo>("EFJ1")->m_strPatchCard2 = "GONE";
    Open("EFJ1");
    EXPECT_EQ(m_sheet->windowTitle(), QStringLiteral("TRI-EFJ Setup"));
    EXPECT_EQ(m_sheet->GetPage(kSettingsPage)->Caption(), QStringLiteral("TRI-EFJ Setup"));
    // The position list has no " None" entry, while the patch card lists begin with one. This
    // decides what is stored when nothing suitable exists.
    EXPECT_EQ(Entries(733), (QStringList{"POS1", "POS2"}));
    EXPECT_EQ(Entries(734), (QStringList{" None", "PATCH A", "PATCH B"}));
    EXPECT_EQ(On<QComboBox>(kSettingsPage, 733)->currentText(), QStringLiteral("POS2"));
    EXPECT_EQ(On<QComboBox>(kSettingsPage, 734)->currentText(), QStringLiteral("PATCH B"));
    EXPECT_EQ(On<QComboBox>(kSettingsPage, 735)->currentText(), QStringLiteral(" None"));
    // Leaving the page carries the controls into the working card. The name "GONE" is therefore
    // replaced by " None", leading space included, without any edit by the user.
    ASSERT_TRUE(Show(kSettingsPage)->OnKillActive());
    EXPECT_EQ(Work("EFJ1")->m_strPatchCard2, " None");
    EXPECT_EQ(Work("EFJ1")->m_strOperatorPosition, "POS2");
}

TEST_F(TriEfjSetupSheetTest, FramesGroupTheCardAndTheButtons) {
    Open("EFJ1");
    ExpectFramed(kCardPage, "TRI-EFJ", {610, 379});
    ExpectFramed(kCardPage, "Settings", {627, 628});
}

TEST_F(TriEfjSetupSheetTest, TheSamePatchCardTwiceIsRefusedAndNoneTwiceTaken) {
    Open("EFJ1");
    Choose(kSettingsPage, 734, QStringLiteral("PATCH A"));
    Choose(kSettingsPage, 735, QStringLiteral("PATCH A"));
    // This level is valid, but it is typed together with the clashing patch cards to see what a
    // refusal does to the rest of the page.
    Type(kSettingsPage, 736, QStringLiteral("-20"));
    m_boxes->SetNextAnswer(IDOK);
    EXPECT_FALSE(Show(kSettingsPage)->OnKillActive());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Error: Patch Card 1 and Patch Card 2 are the same"});
    // A refused page stores nothing, so the first patch card is still empty although PATCH A was
    // chosen.
    EXPECT_TRUE(Work("EFJ1")->m_strPatchCard1.empty());
    Choose(kSettingsPage, 734, QStringLiteral(" None"));
    Choose(kSettingsPage, 735, QStringLiteral(" None"));
    EXPECT_TRUE(Show(kSettingsPage)->OnKillActive());
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(Work("EFJ1")->m_strPatchCard1, " None");
    // The -20 was not typed again. It stayed in the edit through the refusal and was stored by the
    // second attempt.
    EXPECT_EQ(Work("EFJ1")->m_fSelectReceiveLevel, -20.0F);
    EXPECT_TRUE(dynamic_cast<CCardSetupPage*>(Show(kSettingsPage))->m_bModified);
}

TEST_F(TriEfjSetupSheetTest, LevelBoundsAreTakenAndJustOutsideIsRefused) {
    Open("EFJ1");
    const std::string message = page_messages::NumberOutOfRange(-35, 10);
    // Each row gives a page, an edit, a value that is taken, one just outside and the message for
    // it. The limits are -35 and 10 inclusive, and 10.5 shows that fractions count, too.
    const CEditBound bounds[] = {
        {kSettingsPage, 736, "-35", "-36", message},
        {kSettingsPage, 737, "10", "10.5", message},
        {kSettingsPage, 738, "10", "11", message},
    };
    ExpectBounds(bounds);
    EXPECT_EQ(FieldsWithoutControl<CTriEfjInfo>(), (std::vector<size_t>{1, 2, 3}));
}

TEST_F(TriEfjSetupSheetTest, FactoryResetsTheLevelsAndKeepsTheNames) {
    CTriEfjInfo* card = Card<CTriEfjInfo>("EFJ1");
    card->m_strOperatorPosition = "POS1";
    card->m_strPatchCard1 = "PATCH A";
    // Both levels are allowed but differ from the factory values of -10 and 0, so the reset can be
    // seen.
    card->m_fSelectReceiveLevel = 5;
    card->m_fTransmitLevel = -30;
    Open("EFJ1");
    // The button asks before it resets, so the answer has to be waiting before the click.
    m_boxes->SetNextAnswer(IDOK);
    On<QPushButton>(kCardPage, 628)->click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Use factory settings for this TRI-EFJ card?"});
    EXPECT_EQ(Work("EFJ1")->m_fSelectReceiveLevel, -10.0F);
    EXPECT_EQ(Work("EFJ1")->m_fTransmitLevel, 0.0F);
    EXPECT_EQ(Work("EFJ1")->m_strOperatorPosition, "POS1");
    EXPECT_EQ(Work("EFJ1")->m_strPatchCard1, "PATCH A");
    // The button is on the card page, but the edit on the settings page must show the new value as
    // well. Otherwise leaving that page would store the old level again.
    EXPECT_EQ(On<QLineEdit>(kSettingsPage, 736)->text(), QStringLiteral("-10"));
}

TEST_F(TriEfjSetupSheetTest, WithoutAPositionTheOperatorPositionIsStoredEmpty) {
    m_map.m_qelInfo.RemoveCard("POS1");
    m_map.m_qelInfo.RemoveCard("POS2");
    Card<CTriEfjInfo>("EFJ1")->m_strOperatorPosition = "OLD";
    Open("EFJ1");
    // With both position cards gone the list is empty and has no entry to fall back on. The old
    // name is then dropped for an empty string, not for " None" as with the patch cards.
    EXPECT_EQ(On<QComboBox>(kSettingsPage, 733)->count(), 0);
    ASSERT_TRUE(Show(kSettingsPage)->OnKillActive());
    EXPECT_TRUE(Work("EFJ1")->m_strOperatorPosition.empty());
}

TEST_F(TriEfjSetupSheetTest, UneditedOkLeavesTheMapByteIdenticalAndCancelWritesNothing) {
    CTriEfjInfo* card = Card<CTriEfjInfo>("EFJ1");
    // These names are all offered by the lists. A name that is not offered would be replaced when
    // the page is left, as "GONE" is above, and the bytes would differ.
    card->m_strOperatorPosition = "POS1";
    card->m_strPatchCard1 = " None";
    card->m_strPatchCard2 = "PATCH B";
    card->m_time = CTime(kNow);
    ExpectUneditedOkKeepsTheMap("EFJ1");
}

TEST_F(TrcEfjSetupSheetTest, LevelsBoundsAndFactory) {
    // The fixture for this sheet is the plain base without cards of its own, so the test adds the
    // one it opens.
    AddCard("TE", kCardTypeTrcEfj, 0, 3);
    Open("TE");
    EXPECT_EQ(m_sheet->windowTitle(), QStringLiteral("TRC-EFJ Setup"));
    const std::string message = page_messages::NumberOutOfRange(-35, 10);
    const CEditBound bounds[] = {
        {kSettingsPage, 739, "-35", "-36", message},
        {kSettingsPage, 738, "10", "10.5", message},
    };
    ExpectBounds(bounds);
    EXPECT_EQ(FieldsWithoutControl<CTrcEfjInfo>(), (std::vector<size_t>{}));
    ASSERT_TRUE(Show(kSettingsPage)->OnKillActive());
    // The 10 is the accepted value from the bounds above, still in its edit. It also differs from
    // the factory value 0, which makes the reset below visible.
    EXPECT_EQ(Work<CTrcEfjInfo>("TE")->m_fTxAudioLevel, 10.0F);
    m_boxes->SetNextAnswer(IDOK);
    On<QPushButton>(kCardPage, 628)->click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Use factory settings for this TRC-EFJ card?"});
    EXPECT_EQ(Work<CTrcEfjInfo>("TE")->m_fTxAudioLevel, 0.0F);
    EXPECT_EQ(Work<CTrcEfjInfo>("TE")->m_fRxAudioLevel, -10.0F);
}

}  // namespace efj_card_sheet_test
