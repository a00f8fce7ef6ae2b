// The TR-TEL sheet: its bounds (the receive level takes up to 10 dBm
// whatever its label says), a new card's defaults and Factory.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "editor/pages/cards/CTrTelSetupSheet.h"
#include "editor/pages/engine/PageMessages.h"
#include "model/cards/CTrcTelInfo.h"
#include "tests/editor_pages/CardSheetFixture.h"

namespace trtel_sheet_test {

namespace fs = std::filesystem;

// These values are page indexes handed to Show and On, so they must stay in the order in which the
// sheet adds its pages. The caption list in the first test holds the same order.
enum EPage { kTrTelPage, kDialingPage, kLevelsPage, kMiscPage, kHelpPage };

class TrTelSetupSheetTest : public CCardSheetTest<CTrTelSetupSheet> {
protected:
    std::unique_ptr<CTrTelSetupSheet> MakeSheet(const CCardSheetRequest& request) override {
        return std::make_unique<CTrTelSetupSheet>(QStringLiteral("TR-TEL Setup"), nullptr, m_map, request);
    }
    // Hides the base template of the same name, so tests can name a card without its type. The
    // qualified call is needed to reach that template from here.
    CTrcTelInfo* Work(const std::string& name) const { return CCardSheetTest::Work<CTrcTelInfo>(name); }
};

TEST_F(TrTelSetupSheetTest, PagesAndANewCardsDefaults) {
    AddCard("TEL", kCardTypeTrTel, 0, 4);
    Open("TEL");
    EXPECT_EQ(m_sheet->windowTitle(), QStringLiteral("TR-TEL Setup"));
    QStringList captions;
    for (int i = 0; i < m_sheet->GetPageCount(); ++i) {
        captions << m_sheet->GetPage(i)->Caption();
    }
    EXPECT_EQ(captions, (QStringList{"TR-TEL", "Dialing Properties", "Levels", "Miscellaneous", "Help"}));
    // The test sets none of these values itself; they have to come from the card that AddCard
    // made.
    EXPECT_EQ(On<QComboBox>(kMiscPage, 407)->currentText(), QStringLiteral("Aux 10"));
    EXPECT_TRUE(On<QCheckBox>(kMiscPage, 846)->isChecked());
    EXPECT_TRUE(On<QCheckBox>(kMiscPage, 847)->isChecked());
    EXPECT_EQ(On<QLineEdit>(kDialingPage, 756)->text(), QStringLiteral("150"));
}

// Every setting of the card has a control of its own.
TEST_F(TrTelSetupSheetTest, EverySettingHasAControl) {
    Open("");
    EXPECT_EQ(FieldsWithoutControl<CTrcTelInfo>(), (std::vector<size_t>{}));
}

TEST_F(TrTelSetupSheetTest, BoundsAreTakenAndJustOutsideIsRefused) {
    AddCard("TEL", kCardTypeTrTel, 0, 4);
    Open("TEL");
    // A row gives page, control, a text to accept, a text to refuse and the message for the
    // refusal. Rows run in order: 759 appears twice, and its later row leaves "10" in the control,
    // which the save below then stores.
    const CEditBound bounds[] = {
        {kDialingPage, 756, "50", "49", page_messages::IntegerOutOfRange(50, 1000)},
        {kDialingPage, 756, "1000", "1001", page_messages::IntegerOutOfRange(50, 1000)},
        {kDialingPage, 757, "0", "-1", page_messages::IntegerOutOfRange(0, 1000)},
        {kDialingPage, 758, "0", "0.5", page_messages::NumberOutOfRange(-35, 0)},
        {kDialingPage, 793, "2000", "2001", page_messages::IntegerOutOfRange(50, 2000)},
        {kDialingPage, 794, "5000", "5001", page_messages::IntegerOutOfRange(0, 5000)},
        // The label says -10 dBm at most; the card takes up to 10.
        {kLevelsPage, 759, "0", "11", page_messages::NumberOutOfRange(-35, 10)},
        {kLevelsPage, 759, "10", "-36", page_messages::NumberOutOfRange(-35, 10)},
        {kLevelsPage, 760, "10", "10.5", page_messages::NumberOutOfRange(-35, 10)},
        {kLevelsPage, 761, "-45", "-46", page_messages::NumberOutOfRange(-45, -15)},
        {kLevelsPage, 762, "-15", "-14", page_messages::NumberOutOfRange(-45, -15)},
    };
    ExpectBounds(bounds);
    // Leaving the page writes its controls to the working card, so the stored level can be read
    // after this and not before.
    ASSERT_TRUE(Show(kLevelsPage)->OnKillActive());
    EXPECT_EQ(Work("TEL")->m_fReceiveAudioLevel, 10.0F);
    // The prefix takes 15 characters; a 16th is refused with the message.
    ExpectBound(kDialingPage, 755, "123456789012345", "1234567890123456", page_messages::TextTooLong(15));
    ASSERT_TRUE(Show(kDialingPage)->OnKillActive());
    EXPECT_EQ(Work("TEL")->m_strDialingPrefix, "123456789012345");
}

TEST_F(TrTelSetupSheetTest, FactoryResetsEverySettingToItsDefault) {
    AddCard("TEL", kCardTypeTrTel, 0, 4);
    // Both values differ from the defaults, an empty group and 150, so a reset can be told from a
    // card that was never changed.
    Card<CTrcTelInfo>("TEL")->m_strPhoneLineGroup = "GROUP";
    Card<CTrcTelInfo>("TEL")->m_nDigitDuration = 200;
    Open("TEL");
    EXPECT_EQ(On<QLineEdit>(kMiscPage, 791)->text(), QStringLiteral("GROUP"));
    // Moving the clock after Open makes the expected stamp, kNow + 5, one that only the Factory
    // click can have set.
    m_clock.AdvanceTime(5);
    // The answer must be queued before the click, because the question comes up while the click is
    // being handled.
    m_boxes->SetNextAnswer(IDOK);
    On<QPushButton>(kTrTelPage, 628)->click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Use factory settings for this TR-TEL card?"});
    EXPECT_TRUE(Work("TEL")->m_strPhoneLineGroup.empty());
    EXPECT_EQ(Work("TEL")->m_nDigitDuration, 150);
    EXPECT_EQ(Work("TEL")->m_time.GetTime(), kNow + 5);
    // Factory has to refresh the controls too; an old "GROUP" left here would go back to the card
    // at the next save.
    EXPECT_TRUE(On<QLineEdit>(kMiscPage, 791)->text().isEmpty());
}

TEST_F(TrTelSetupSheetTest, UneditedOkLeavesTheMapByteIdenticalAndCancelWritesNothing) {
    AddCard("TEL", kCardTypeTrTel, 0, 4);
    Card<CTrcTelInfo>("TEL")->m_time = CTime(kNow);
    ExpectUneditedOkKeepsTheMap("TEL");
}

}  // namespace trtel_sheet_test
