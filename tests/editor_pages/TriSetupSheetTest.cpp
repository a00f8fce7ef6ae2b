// The TRI sheet: the receiver chosen by name, the channel name that falls
// back to the receiver's name, Factory's redundancy flag and the Common
// page's card settings across a card switch.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "editor/pages/cards/CTriSetupSheet.h"
#include "editor/pages/engine/PageMessages.h"
#include "model/cards/CTriInfo.h"
#include "tests/editor_pages/CardSheetFixture.h"

namespace tri_sheet_test {

// Page indexes in the order of the sheet's pages; Show and On rely on them.
enum EPage { kTriPage, kCommonPage, kFunctionsPage, kAdvancedPage, kHelpPage };

class TriSetupSheetTest : public CCardSheetTest<CTriSetupSheet> {
protected:
    // Adds a TRI card and names its three receivers, which count from 1. The first has the card's
    // own name and the others a suffix, so Tri("A", 0) gives A, A-2 and A-3. These names are also
    // what Open takes to pick a receiver.
    CTriInfo* Tri(const std::string& name, uint16_t slot, const std::string& backup = "") {
        AddCard(name, kCardTypeTri, 0, slot);
        auto* card = Card<CTriInfo>(name);
        for (int n = 1; n <= 3; ++n) {
            card->SetLineName(n == 1 ? name : name + "-" + std::to_string(n), n);
        }
        card->SetBackupName(backup);
        return card;
    }
    CTriInfo* Work(const std::string& name) const { return CCardSheetTest::Work<CTriInfo>(name); }
};

TEST_F(TriSetupSheetTest, TheNameChoosesTheReceiver) {
    CTriInfo* card = Tri("A", 0);
    // Only receiver 2 gets values of its own, so finding them in the controls proves which
    // receiver the sheet has opened.
    card->GetRcvrData(2)->m_fReceiveLevel = -7.5F;
    card->GetRcvrData(2)->m_nVolumeMax = 80;
    card->SetLineComment("second", 2);
    Open("A-2");
    EXPECT_EQ(m_sheet->Section(), 2);
    EXPECT_EQ(On<QLineEdit>(kFunctionsPage, 503)->text(), QStringLiteral("-7.5"));
    EXPECT_EQ(On<QLineEdit>(kAdvancedPage, 556)->text(), QStringLiteral("80"));
    EXPECT_EQ(On<QLineEdit>(kTriPage, 379)->text(), QStringLiteral("second"));
    auto* names = On<QPlainTextEdit>(kCommonPage, 643);
    // The names are kept twice: the windowText property has CR LF line ends, while Qt's plain text
    // has LF alone. Comparing the wrong one would fail on the line ends.
    EXPECT_EQ(names->property("windowText").toString(), QStringLiteral("A\r\nA-2\r\nA-3"));
    EXPECT_EQ(names->toPlainText(), QStringLiteral("A\nA-2\nA-3"));
    // Saving writes the chosen receiver only.
    auto* level = On<QLineEdit>(kFunctionsPage, 503);
    level->setText(QStringLiteral("-3"));
    ASSERT_TRUE(Show(kFunctionsPage)->OnKillActive());
    EXPECT_EQ(Work("A")->GetRcvrData(2)->m_fReceiveLevel, -3.0F);
    // Receiver 1 still has its default of -10, so the save has not spread to the other receivers.
    EXPECT_EQ(Work("A")->GetRcvrData(1)->m_fReceiveLevel, -10.0F);
}

TEST_F(TriSetupSheetTest, FramesGroupTheirControls) {
    Tri("A", 0);
    Open("A");
    ExpectFramed(kCommonPage, "TRI Receiver", {643});
    ExpectFramed(kCommonPage, "Redundancy", {374, 604, 644, 625, 376});
    ExpectFramed(kAdvancedPage, "Mute", {550, 551});
    ExpectFramed(kAdvancedPage, "Levels", {555, 556, 557});
    ExpectFramed(kAdvancedPage, "Statistics Group", {703});
}

// A receiver's name and time stamp are no control's; its comment (379) and
// channel name (500) are exchanged by the page itself.
TEST_F(TriSetupSheetTest, EverySettingHasAControl) {
    Open("");
    EXPECT_EQ(FieldsWithoutControl<CTriRcvrData>(), (std::vector<size_t>{1, 2, 3, 4}));
}

TEST_F(TriSetupSheetTest, BoundsAreTakenAndJustOutsideIsRefused) {
    Tri("A", 0);
    Open("A");
    // Each control is tried at one end of its range. For example 555 refuses -1 and 557 refuses
    // 101, both with the message for 0 to 100.
    const CEditBound bounds[] = {
        {kCommonPage, 533, "11", "11.5", page_messages::NumberOutOfRange(-35, 11)},
        {kFunctionsPage, 503, "10", "10.5", page_messages::NumberOutOfRange(-35, 10)},
        {kFunctionsPage, 504, "-15", "-14", page_messages::NumberOutOfRange(-60, -15)},
        {kFunctionsPage, 505, "-45", "-46", page_messages::NumberOutOfRange(-45, -15)},
        {kFunctionsPage, 506, "-15", "-14.5", page_messages::NumberOutOfRange(-45, -15)},
        {kFunctionsPage, 507, "0", "1", page_messages::NumberOutOfRange(-60, 0)},
        {kFunctionsPage, 298, "20", "21", page_messages::IntegerOutOfRange(1, 20)},
        {kAdvancedPage, 555, "0", "-1", page_messages::IntegerOutOfRange(0, 100)},
        {kAdvancedPage, 557, "100", "101", page_messages::IntegerOutOfRange(0, 100)},
    };
    ExpectBounds(bounds);
}

TEST_F(TriSetupSheetTest, AnEmptyChannelNameIsTheReceiversName) {
    Tri("A", 0)->GetRcvrData(3)->m_strChannelName = "";
    Open("A-3");
    EXPECT_EQ(On<QLineEdit>(kFunctionsPage, 500)->text(), QStringLiteral("A-3"));
    // Saving stores the shown fallback, so an empty channel name becomes "A-3" on the card without
    // any edit.
    ASSERT_TRUE(Show(kFunctionsPage)->OnKillActive());
    EXPECT_EQ(Work("A")->GetRcvrData(3)->m_strChannelName, "A-3");
}

TEST_F(TriSetupSheetTest, FactoryClearsTheFlagAndTheNextCommonSaveSetsItAgain) {
    CTriInfo* a = Tri("A", 0, "B");
    Tri("B", 1, "A");
    a->GetRcvrData(2)->m_fReceiveLevel = -1;
    a->m_fLoggingLevel = 3;
    Open("A");
    // The Common page is shown before Factory, so its controls have already been filled from the
    // card.
    Show(kCommonPage);
    m_boxes->SetNextAnswer(IDOK);
    On<QPushButton>(kTriPage, 628)->click();
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{"Use default data for all sections of this Tri-Receive card?"});
    // Factory clears the flag but keeps the partner's name and the receivers' names, so the pair
    // can still be recognised.
    EXPECT_EQ(Work("A")->m_nRedundant, 0);
    EXPECT_EQ(Work("A")->GetBackupName(), "B");
    EXPECT_EQ(Work("A")->GetRcvrData(2)->m_fReceiveLevel, -10.0F);
    EXPECT_EQ(Work("A")->GetRcvrData(2)->m_strName, "A-2");
    EXPECT_EQ(Work("A")->m_fLoggingLevel, -10.0F);
    // The box stays checked although the flag on the card is 0. That is why the next save of this
    // page sets the flag to 1 again.
    EXPECT_TRUE(On<QCheckBox>(kCommonPage, 374)->isChecked());
    ASSERT_TRUE(Show(kCommonPage)->OnKillActive());
    EXPECT_EQ(Work("A")->m_nRedundant, 1);
    EXPECT_EQ(On<QPlainTextEdit>(kCommonPage, 644)->property("windowText").toString(),
              QStringLiteral("B\r\nB-2\r\nB-3"));
}

// After the Common page showed card A, card B chosen on another page and
// saved keeps its own level and output.
TEST_F(TriSetupSheetTest, ASwitchElsewhereKeepsTheOtherCardsCommonSettings) {
    // The two cards get different levels, 1 and -20, so a value carried from one to the other
    // would show.
    Tri("A", 0)->m_fLoggingLevel = 1;
    CTriInfo* b = Tri("B", 1);
    b->m_fLoggingLevel = -20;
    b->m_nLoggingOutput = 1;
    Open("A");
    // Loads A's settings into the Common page's controls. The switch to B then happens on another
    // page, while these controls may still hold A's values.
    Show(kCommonPage);
    Choose(kFunctionsPage, 610, QStringLiteral("B"));
    EXPECT_EQ(m_sheet->CardName(), "B");
    // Apply saves while the sheet stays open. If the Common page wrote back what it showed for A,
    // B would end up with level 1 instead of -20.
    m_sheet->ApplyButton()->click();
    EXPECT_EQ(Work("B")->m_fLoggingLevel, -20.0F);
    EXPECT_EQ(Work("B")->m_nLoggingOutput, 1);
    EXPECT_EQ(Work("A")->m_fLoggingLevel, 1.0F);
}

TEST_F(TriSetupSheetTest, UneditedOkLeavesTheMapByteIdenticalAndCancelWritesNothing) {
    CTriInfo* a = Tri("A", 0);
    for (int n = 1; n <= 3; ++n) {
        // An empty channel name would be replaced by the receiver's name at the save and change
        // the map, so every receiver gets one here.
        a->GetRcvrData(n)->m_strChannelName = "CH" + std::to_string(n);
    }
    a->SetLineTime(CTime(kNow), 0);
    a->m_time = CTime(kNow);
    ExpectUneditedOkKeepsTheMap("A");
}

}  // namespace tri_sheet_test
