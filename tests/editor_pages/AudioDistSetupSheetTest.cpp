// The Audio Distribution sheet: one channel is never both outputs, an
// output whose channel is gone is cleared, and TRI receivers 2 and 3 are
// no outputs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "editor/pages/cards/CAudioDistSetupSheet.h"
#include "model/cards/CAdcInfo.h"
#include "model/cards/CTriInfo.h"
#include "tests/editor_pages/CardSheetFixture.h"

namespace audio_dist_sheet_test {

// The values are page indexes that On and Show hand to SetActivePage, so their order has to match
// the order of the sheet's pages.
enum EPage { kPicAdPage, kDistPage, kHelpPage };

class AudioDistSetupSheetTest : public CCardSheetTest<CAudioDistSetupSheet> {
protected:
    // The cards go into the editor's map, and Open copies that map for the sheet, so a test has to
    // change a card before it calls Open.
    AudioDistSetupSheetTest() {
        AddCard("AD", kCardTypeAdc, 0, 7);
        AddCard("A", kCardTypeTrc, 0, 1);
        AddCard("B", kCardTypeTrc, 0, 2);
        AddCard("T", kCardTypeTri, 0, 3);
        auto* tri = Card<CTriInfo>("T");
        tri->SetLineName("T", 1);
        tri->SetLineName("T2", 2);
        tri->SetLineName("T3", 3);
    }
    // This name hides the base's template, so the call has to name the base class. The result is
    // null when the working map has no ADC card of that name.
    CAdcInfo* Work(const std::string& name) const { return CCardSheetTest::Work<CAdcInfo>(name); }
    QStringList Items(int id) {
        QStringList items;
        auto* combo = On<QComboBox>(kDistPage, id);
        for (int i = 0; i < combo->count(); ++i) {
            items << combo->itemText(i);
        }
        // Sorted, so that the tests compare which channels are offered and not the order in which
        // the combo lists them.
        items.sort();
        return items;
    }
};

TEST_F(AudioDistSetupSheetTest, FramesGroupTheOutputs) {
    Open("");
    ExpectFramed(kDistPage, "Select Distribution Logging Output", {644});
    ExpectFramed(kDistPage, "Unselect Distribution Logging Output", {645});
}

TEST_F(AudioDistSetupSheetTest, PagesShowTheCardOnlyAndOfferChannelsWithoutFurtherReceivers) {
    Open("");
    EXPECT_EQ(m_sheet->CardName(), "AD");
    EXPECT_EQ(m_sheet->windowTitle(), QStringLiteral("Audio Distribution Setup"));
    EXPECT_FALSE(On<QComboBox>(kPicAdPage, 610)->isEnabled());
    EXPECT_FALSE(On<QPushButton>(kPicAdPage, 628)->isVisibleTo(Show(kPicAdPage)));
    EXPECT_FALSE(On<QPushButton>(kPicAdPage, 627)->isVisibleTo(Show(kPicAdPage)));
    EXPECT_FALSE(On<QComboBox>(kDistPage, 610)->isEnabled());
    EXPECT_EQ(Items(644), (QStringList{"A", "B", "T"}));
    EXPECT_EQ(Items(645), (QStringList{"A", "B", "T"}));
    EXPECT_TRUE(On<QCheckBox>(kDistPage, 764)->isChecked());
}

// The outputs (1, 2) are the two channel lists the page fills itself.
TEST_F(AudioDistSetupSheetTest, EverySettingHasAControl) {
    Open("");
    // Fields count from 1. A new CAdcInfo field that no row is bound to would add its number here.
    EXPECT_EQ(FieldsWithoutControl<CAdcInfo>(), (std::vector<size_t>{1, 2}));
}

TEST_F(AudioDistSetupSheetTest, AChannelIsNeverBothOutputs) {
    Open("AD");
    Choose(kDistPage, 644, QStringLiteral("A"));
    EXPECT_EQ(Items(645), (QStringList{"B", "T"}));
    Choose(kDistPage, 644, QStringLiteral("B"));
    // A comes back as soon as the select output moves from A to B; only the current choice is
    // withheld from the other list.
    EXPECT_EQ(Items(645), (QStringList{"A", "T"}));
    Choose(kDistPage, 645, QStringLiteral("T"));
    EXPECT_EQ(Items(644), (QStringList{"A", "B"}));
    EXPECT_TRUE(m_sheet->IsAnyPageModified());
    m_sheet->OkButton()->click();
    EXPECT_EQ(Work("AD")->m_strSelectLoggingOutput, "B");
    EXPECT_EQ(Work("AD")->m_strUnselectLoggingOutput, "T");
    // Opened again, each list lacks the other output.
    Card<CAdcInfo>("AD")->m_strSelectLoggingOutput = "B";
    // OK stored the outputs in the working map only, and Open overwrites that map from the
    // editor's, so the pair is set there again.
    Card<CAdcInfo>("AD")->m_strUnselectLoggingOutput = "T";
    Open("AD");
    EXPECT_EQ(Items(644), (QStringList{"A", "B"}));
    EXPECT_EQ(Items(645), (QStringList{"A", "T"}));
    EXPECT_EQ(On<QComboBox>(kDistPage, 644)->currentText(), QStringLiteral("B"));
    EXPECT_FALSE(m_sheet->IsAnyPageModified());
}

TEST_F(AudioDistSetupSheetTest, AnOutputWhoseChannelIsGoneIsCleared) {
    Card<CAdcInfo>("AD")->m_strSelectLoggingOutput = "GONE";
    Card<CAdcInfo>("AD")->m_strUnselectLoggingOutput = "A";
    Open("AD");
    Show(kDistPage);
    EXPECT_TRUE(Work("AD")->m_strSelectLoggingOutput.empty());
    EXPECT_EQ(Work("AD")->m_strUnselectLoggingOutput, "A");
    EXPECT_EQ(On<QComboBox>(kDistPage, 644)->currentIndex(), -1);
    // Clearing the lost output counts as an edit, although the user touched nothing.
    EXPECT_TRUE(m_sheet->IsAnyPageModified());
}

TEST_F(AudioDistSetupSheetTest, UneditedOkLeavesTheMapByteIdenticalAndCancelWritesNothing) {
    Card<CAdcInfo>("AD")->m_strSelectLoggingOutput = "A";
    // The stamp equals the fixture's fixed clock, so stamping the card again at that time would
    // leave the bytes the same.
    Card<CAdcInfo>("AD")->m_time = CTime(kNow);
    ExpectUneditedOkKeepsTheMap("AD");
}

}  // namespace audio_dist_sheet_test
