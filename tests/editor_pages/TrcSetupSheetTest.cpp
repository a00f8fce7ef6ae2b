// The TRC setup sheet: its pages' bounds and rules, the frequency count,
// Factory, and the Keying page's busy/mute relations in both methods.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor/pages/cards/CKeyingEntry.h"
#include "editor/pages/cards/CTrcKeyingPage.h"
#include "editor/pages/cards/CTrcSetupSheet.h"
#include "editor/pages/engine/PageMessages.h"
#include "model/cards/CTrcInfo.h"
#include "tests/editor_pages/CardSheetFixture.h"

namespace trc_sheet_test {

namespace fs = std::filesystem;

// Page indexes for Show, On and SetCount. The order has to match the sheet's own, which
// PagesInOrderWithTheHelpPageLast checks by caption.
enum EPage {
    kTrcPage,
    kFunctionsPage,
    kLevelsPage,
    kMiscPage,
    kAdvancedPage,
    kKeyingPage,
    kAniPage,
    kHelpPage
};

// Adds TRC helpers to the shared card fixture. Trc prepares cards in the map before Open, Work
// reads the sheet's working copy afterwards, and the remaining helpers drive the frequency count
// and the Keying page.
class TrcSetupSheetTest : public CCardSheetTest<CTrcSetupSheet> {
protected:
    // Adds a TRC card with exactly the given number of frequencies, named after the card: Trc("B",
    // 2, 2) yields B-1 and B-2. The list is cleared first, so the count does not depend on what a
    // new card brings along. Call it before Open, and name the partner in `backup` for both cards
    // of a pair.
    CTrcInfo* Trc(const std::string& name, uint16_t slot, size_t frequencies,
                  const std::string& backup = "") {
        AddCard(name, kCardTypeTrc, 0, slot);
        auto* card = Card<CTrcInfo>(name);
        card->SetBackupName(backup);
        card->m_freqList.clear();
        for (size_t i = 0; i < frequencies; ++i) {
            card->AddDefaultFrequency();
            card->m_freqList.back()->m_strName = name + "-" + std::to_string(i + 1);
        }
        // The maximum stays at 1 even when the list is empty, so Trc("A", 0, 0) gives a card that
        // allows one frequency but has none.
        card->m_nMaxFrequencies = static_cast<int32_t>(std::max<size_t>(frequencies, 1));
        return card;
    }
    CTrcInfo* Work(const std::string& name) const { return CCardSheetTest::Work<CTrcInfo>(name); }
    // "Max. Frequencies" typed on a page and left.
    void SetCount(int page, const QString& text) {
        // Control 270 exists on both the Functions and the Keying page, so the caller has to say
        // which one is meant.
        auto* edit = On<QLineEdit>(page, 270);
        edit->setText(text);
        LeaveControl(edit);
    }
    // Makes the Keying page the active one as a side effect. A test that must see the page without
    // showing it again asks the sheet for it directly.
    CTrcKeyingPage& Keying() {
        Show(kKeyingPage);
        return m_sheet->KeyingPage();
    }
    // Finds a row of the channel list by card and by the number a user sees. Cards are compared by
    // address within the working copy, so a card of the map itself would not match.
    int ChannelRow(const std::string& card, int frequencyOrReceiver) {
        COwnerDrawListBox* list = Keying().ChannelList();
        for (int row = 0; row < list->count(); ++row) {
            const auto* entry = static_cast<const CKeyingEntry*>(list->Entry(row));
            // A TRC entry holds a zero-based frequency index and other cards a receiver number.
            // ChannelRow("B", 2) therefore matches index 1, while ChannelRow("T", 3) matches
            // receiver 3.
            const int which = entry->IsTrc() ? entry->m_nFreqIndex + 1 : entry->m_nRcvr;
            if (entry->m_pCard == m_work.m_qelInfo.LookupCard(card) && which == frequencyOrReceiver) {
                return row;
            }
        }
        // ADD_FAILURE marks the test as failed but lets it run on, so a caller that uses the row
        // as an index has to expect -1.
        ADD_FAILURE() << "no channel " << card << " " << frequencyOrReceiver;
        return -1;
    }
    // On a card without frequencies the selection brings up a message, so such a test queues an
    // answer first.
    void SelectChannel(const std::string& card, int frequencyOrReceiver) {
        Keying().ChannelList()->setCurrentRow(ChannelRow(card, frequencyOrReceiver));
    }
    // A click toggles the box and runs the page's handler; a second click on the same flag clears
    // it again.
    void ClickFlag(int id) { On<QCheckBox>(kKeyingPage, id)->click(); }
};

TEST_F(TrcSetupSheetTest, PagesInOrderWithTheHelpPageLast) {
    Trc("A", 0, 1);
    Open("A");
    EXPECT_EQ(m_sheet->windowTitle(), QStringLiteral("Transmit Receive Card Setup"));
    QStringList captions;
    for (int i = 0; i < m_sheet->GetPageCount(); ++i) {
        captions << m_sheet->GetPage(i)->Caption();
    }
    EXPECT_EQ(captions, (QStringList{"TRC", "Functions", "Levels", "Miscellaneous", "Advanced", "Keying",
                                     "ANI", "Help"}));
    EXPECT_EQ(m_sheet->GetCardType(), kCardTypeTrc);
}

// Every setting of the card is edited by a control of a page, but the
// redundancy flag and the partner's name, which the shared partner controls
// set.
TEST_F(TrcSetupSheetTest, TheStatisticsGroupIsFramed) {
    Trc("A", 0, 1);
    Open("A");
    ExpectFramed(kMiscPage, "Statistics Group", {703});
}

TEST_F(TrcSetupSheetTest, EverySettingHasAControl) {
    Open("");
    // The list holds the indexes of fields that no control edits. A new card field without a
    // control would add its index here and fail the test.
    EXPECT_EQ(FieldsWithoutControl<CTrcInfo>(), (std::vector<size_t>{25, 26}));
}

// One control's bound: a text it accepts, a text it refuses, and the limits that the message must
// name. `real` picks the wording, so {kMiscPage, 298, "20", "21", 1, 20, false} expects the
// integer message for 1 to 20. The limits are doubles to serve both kinds and are cast for
// integers.
struct CBoundCase {
    int page;
    int id;
    const char* taken;
    const char* refused;
    double low;
    double high;
    bool real;
};

class TrcBoundsTest : public TrcSetupSheetTest, public testing::WithParamInterface<CBoundCase> {};

TEST_P(TrcBoundsTest, BoundsAreTakenAndJustOutsideIsRefused) {
    const CBoundCase& c = GetParam();
    Trc("A", 0, 1);
    Open("A");
    const std::string message =
        c.real ? page_messages::NumberOutOfRange(c.low, c.high)
               : page_messages::IntegerOutOfRange(static_cast<int64_t>(c.low), static_cast<int64_t>(c.high));
    ExpectBound(c.page, c.id, c.taken, c.refused, message);
    // The refused text is typed again so that this time the page change meets it.
    On<QLineEdit>(c.page, c.id)->setText(QString::fromLatin1(c.refused));
    // The page keeps the user.
    m_boxes->SetNextAnswer(IDOK);
    // The target has to differ from the page under test, or staying there would prove nothing.
    // Levels stands in when that page is the TRC page itself.
    m_sheet->SetActivePage(c.page == kTrcPage ? kLevelsPage : kTrcPage);
    EXPECT_EQ(m_sheet->GetActivePage(), m_sheet->GetPage(c.page));
}

// 8045 and 298 are listed twice to try both ends of their ranges. In the row for 287 the accepted
// text sits at the lower limit and the refused one lies above the upper.
INSTANTIATE_TEST_SUITE_P(Controls, TrcBoundsTest,
                         testing::Values(CBoundCase{kLevelsPage, 8045, "11.0", "11.5", -35, 11, true},
                                         CBoundCase{kLevelsPage, 8045, "-35", "-35.5", -35, 11, true},
                                         CBoundCase{kLevelsPage, 292, "-15", "-14", -60, -15, true},
                                         CBoundCase{kLevelsPage, 287, "-60", "0.5", -60, 0, true},
                                         CBoundCase{kLevelsPage, 288, "10", "11", -35, 10, true},
                                         CBoundCase{kLevelsPage, 285, "-45", "-46", -45, -15, true},
                                         CBoundCase{kLevelsPage, 293, "-15", "-14", -45, -15, true},
                                         CBoundCase{kLevelsPage, 294, "11", "12", -35, 11, true},
                                         CBoundCase{kMiscPage, 298, "20", "21", 1, 20, false},
                                         CBoundCase{kMiscPage, 298, "1", "0", 1, 20, false},
                                         CBoundCase{kMiscPage, 381, "1275", "1276", 0, 1275, false},
                                         CBoundCase{kMiscPage, 382, "0", "-1", 0, 1275, false},
                                         CBoundCase{kAdvancedPage, 398, "6", "6.5", -35, 6, true},
                                         CBoundCase{kAdvancedPage, 402, "255", "256", 0, 255, false},
                                         CBoundCase{kAdvancedPage, 404, "512", "513", 0, 512, false},
                                         CBoundCase{kAdvancedPage, 405, "3000", "3001", 0, 3000, false},
                                         CBoundCase{kAdvancedPage, 419, "100", "101", 0, 100, false},
                                         CBoundCase{kFunctionsPage, 270, "16", "17", 1, 16, false}),
                         [](const testing::TestParamInfo<CBoundCase>& info) {
                             // The index keeps the names unique, which gtest requires, since a
                             // control may have several rows: the first two become Control8045_0
                             // and Control8045_1.
                             return "Control" + std::to_string(info.param.id) + "_" +
                                    std::to_string(info.index);
                         });

TEST_F(TrcSetupSheetTest, MaxFrequenciesIsClampedAndNamesNewFrequencies) {
    Trc("A", 0, 2);
    Open("A");
    SetCount(kFunctionsPage, QStringLiteral("4"));
    ASSERT_EQ(Work("A")->m_freqList.size(), 4U);
    // Numbering goes on from the frequencies already there. The card had two, so the first new
    // one, at index 2, is called F3 after the card's name.
    EXPECT_EQ(Work("A")->m_freqList[2]->m_strName, "A F3");
    EXPECT_EQ(Work("A")->m_freqList[3]->m_strName, "A F4");
    EXPECT_EQ(Work("A")->m_nMaxFrequencies, 4);
    EXPECT_TRUE(m_sheet->IsAnyPageModified());

    // 17 is above the limit of 16. The control shows the corrected value and the list grows to
    // match it.
    SetCount(kFunctionsPage, QStringLiteral("17"));
    EXPECT_EQ(On<QLineEdit>(kFunctionsPage, 270)->text(), QStringLiteral("16"));
    EXPECT_EQ(Work("A")->m_freqList.size(), 16U);
    // The Keying page lists them all, and a smaller count cuts the list
    // once the event is done.
    EXPECT_EQ(Keying().FrequencyList()->count(), 16);
    // 0 is raised to 1 in the control at once, but the list still has 16 entries until the event
    // loop runs. Code called in between must not assume that the count and the list agree.
    SetCount(kKeyingPage, QStringLiteral("0"));
    EXPECT_EQ(On<QLineEdit>(kKeyingPage, 270)->text(), QStringLiteral("1"));
    EXPECT_EQ(Work("A")->m_freqList.size(), 16U);
    // Runs the postponed cut; without it the list would still hold 16 frequencies in the checks
    // below.
    QApplication::processEvents();
    EXPECT_EQ(Work("A")->m_freqList.size(), 1U);
    EXPECT_EQ(Keying().FrequencyList()->count(), 1);
    // The shown frequency has to be one that survived the cut, and index 0 is the only one left.
    EXPECT_EQ(Keying().ShownFrequency(), 0);

    // Not a number: the present count again.
    SetCount(kFunctionsPage, QStringLiteral("x"));
    EXPECT_EQ(On<QLineEdit>(kFunctionsPage, 270)->text(), QStringLiteral("1"));
    EXPECT_EQ(Work("A")->m_nMaxFrequencies, 1);
}

TEST_F(TrcSetupSheetTest, FactoryResetsSettingsAndFrequenciesButKeepsThePair) {
    // The level of 5 and the four frequencies are there to be lost in the reset, while the
    // partner's name has to survive it.
    Trc("A", 0, 4, "B")->m_fTransmitLevel = 5;
    Trc("B", 1, 4, "A");
    Open("A");
    // Sets the clock apart from the time of opening, so the stamp of kNow + 90 must come from the
    // Factory click.
    m_clock.AdvanceTime(90);
    m_boxes->SetNextAnswer(IDOK);
    On<QPushButton>(kTrcPage, 628)->click();
    EXPECT_EQ(TakeMessages(),
              std::vector<std::string>{"Use factory settings for this Transmit/Receive card?"});
    // After Factory the list is empty although control 270 shows 1. Code that walks the
    // frequencies has to go by the list and not by that number.
    EXPECT_TRUE(Work("A")->m_freqList.empty());
    EXPECT_EQ(Work("A")->m_fTransmitLevel, 0.0F);
    EXPECT_EQ(Work("A")->GetBackupName(), "B");
    EXPECT_EQ(Work("A")->GetLineTime(0).GetTime(), kNow + 90);
    EXPECT_EQ(On<QLineEdit>(kFunctionsPage, 270)->text(), QStringLiteral("1"));
    EXPECT_EQ(On<QLineEdit>(kLevelsPage, 8045)->text(), QStringLiteral("0"));
    EXPECT_EQ(Keying().FrequencyList()->count(), 0);
    // Cancel changes nothing.
    Work("A")->m_fTransmitLevel = 3;
    // The level of 3 is put on the working card directly, so a reset despite Cancel would show as
    // 0.
    m_boxes->SetNextAnswer(IDCANCEL);
    On<QPushButton>(kTrcPage, 628)->click();
    TakeMessages();
    EXPECT_EQ(Work("A")->m_fTransmitLevel, 3.0F);
}

TEST_F(TrcSetupSheetTest, CorControlsFollowRadioPatch) {
    CTrcInfo* card = Trc("A", 0, 1);
    // COR is usable while radio patch is on, so the card starts with both set to see the check
    // mark go away.
    card->m_nRadioPatch = 1;
    card->m_nEnableCor = 1;
    Open("A");
    auto* cor = On<QCheckBox>(kFunctionsPage, 795);
    EXPECT_TRUE(cor->isChecked());
    EXPECT_TRUE(cor->isEnabled());
    // Turning radio patch off both unchecks and disables COR. Merely disabling it would leave the
    // check mark to be saved as enabled.
    On<QCheckBox>(kFunctionsPage, 271)->click();
    EXPECT_FALSE(cor->isChecked());
    EXPECT_FALSE(cor->isEnabled());
    EXPECT_FALSE(On<QComboBox>(kFunctionsPage, 796)->isEnabled());
    ASSERT_TRUE(Show(kFunctionsPage)->OnKillActive());
    EXPECT_EQ(Work("A")->m_nEnableCor, 0);
    // Turning radio patch on again enables the box but does not bring back the earlier check mark;
    // the user has to set it anew.
    On<QCheckBox>(kFunctionsPage, 271)->click();
    EXPECT_TRUE(cor->isEnabled());
    EXPECT_FALSE(cor->isChecked());
}

TEST_F(TrcSetupSheetTest, DecoderTypeOffersItsModels) {
    Trc("A", 0, 1)->m_nAniDecoderType = 1;
    Open("A");
    auto* models = On<QComboBox>(kAniPage, 678);
    EXPECT_EQ(models->count(), 2);
    EXPECT_TRUE(On<QCheckBox>(kAniPage, 799)->isEnabled());
    // Choosing a type rebuilds the model list: two entries become one and the selection returns to
    // the first. Control 799 is disabled with this type.
    Choose(kAniPage, 673, QStringLiteral("Transcrypt"));
    ASSERT_EQ(models->count(), 1);
    EXPECT_EQ(models->itemText(0), QStringLiteral("TR-3000"));
    EXPECT_EQ(models->currentIndex(), 0);
    EXPECT_FALSE(On<QCheckBox>(kAniPage, 799)->isEnabled());
    Choose(kAniPage, 673, QStringLiteral("MDC-1200"));
    EXPECT_EQ(models->itemText(0), QStringLiteral("Motorola RapidCall STAT-ALERT Option E650"));
}

TEST_F(TrcSetupSheetTest, FrequencyRowsShowTheirKeying) {
    CTrcInfo* card = Trc("A", 0, 2);
    card->m_freqList[0]->m_strName = "North";
    card->m_freqList[0]->m_strFccCode = "KA1";
    card->m_freqList[1]->m_nKeyingTone = 7;
    card->m_freqList[1]->m_nDcCurrent = 41;
    card->m_freqList[1]->m_nMux = 1;
    Open("A");
    COwnerDrawListBox* list = Keying().FrequencyList();
    ASSERT_EQ(list->count(), 2);
    // The columns are separated by tabs: number, tone, DC current, mux mark, name and FCC code,
    // after an empty first one. This row keeps the default keying, shown as 1950 F1, None and a
    // dash.
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("\t1\t1950 F1\tNone\t-\tNorth\tKA1"));
    // The stored codes become texts here: tone 7 reads "950   F7", current 41 reads "0" and a set
    // mux reads "X".
    EXPECT_TRUE(list->item(1)->text().startsWith(QStringLiteral("\t2\t950   F7\t0\tX\t")));
    // The first frequency is shown without being selected by the test, and its label counts from
    // one.
    EXPECT_EQ(On<QLabel>(kKeyingPage, 318)->text(), QStringLiteral("1"));
    EXPECT_EQ(On<QLineEdit>(kKeyingPage, 2641)->text(), QStringLiteral("North"));
}

TEST_F(TrcSetupSheetTest, AnUnknownToneTextStoresMinusOne) {
    Trc("A", 0, 1);
    Open("A");
    auto* tone = On<QComboBox>(kKeyingPage, 319);
    tone->setEditText(QStringLiteral("1234"));
    // setEditText does not emit textEdited, which Qt reserves for user input, so the signal is
    // sent by hand to play the typing.
    emit tone->lineEdit()->textEdited(QStringLiteral("1234"));
    // Minus one kept in 16 unsigned bits reads as 65535, the value for a text that matches no
    // known tone.
    EXPECT_EQ(Work("A")->m_freqList[0]->m_nKeyingTone, 65535U);
    // A known text takes its code, and the row follows.
    Choose(kKeyingPage, 410, QStringLiteral("-20.0 mA"));
    tone->setEditText(QStringLiteral("650"));
    emit tone->lineEdit()->textEdited(QStringLiteral("650"));
    // The text 650 is stored as code 16 and the current chosen before it, -20.0 mA, as code 1. The
    // card holds these codes, never the numbers shown.
    EXPECT_EQ(Work("A")->m_freqList[0]->m_nKeyingTone, 16U);
    EXPECT_EQ(Work("A")->m_freqList[0]->m_nDcCurrent, 1U);
    EXPECT_TRUE(Keying().FrequencyList()->item(0)->text().startsWith(QStringLiteral("\t1\t650\t-20.0 mA\t")));
    EXPECT_TRUE(
        m_sheet->IsAnyPageModified());  // The DC current list takes a typed current too, and the page's save
    // reads what is typed.
    auto* current = On<QComboBox>(kKeyingPage, 410);
    current->setEditText(QStringLiteral("2.5 mA"));
    emit current->lineEdit()->textEdited(QStringLiteral("2.5 mA"));
    EXPECT_EQ(Work("A")->m_freqList[0]->m_nDcCurrent, 46U);
    // No textEdited follows this time, so the card still has 46 from the typing before. The 65535
    // below can therefore come only from the page's save, which finds no code for 7 mA.
    current->setEditText(QStringLiteral("7 mA"));
    ASSERT_TRUE(Show(kKeyingPage)->OnKillActive());
    EXPECT_EQ(Work("A")->m_freqList[0]->m_nDcCurrent, 65535U);
}

TEST_F(TrcSetupSheetTest, ChannelsAreTheOtherCardsButThePartner) {
    Trc("A", 0, 1, "P");
    Trc("P", 1, 1, "A");
    Trc("B", 2, 2);
    AddCard("T", kCardTypeTri, 0, 3);
    Open("A");
    COwnerDrawListBox* channels = Keying().ChannelList();
    // Five rows are B's two frequencies and T's three receivers. The card itself and its partner P
    // would add one row each.
    EXPECT_EQ(channels->count(), 5);
    for (int row = 0; row < channels->count(); ++row) {
        const auto* entry = static_cast<const CKeyingEntry*>(channels->Entry(row));
        EXPECT_NE(entry->m_pCard, Work("P"));
        EXPECT_NE(entry->m_pCard, Work("A"));
    }
    // A channel row starts with card name, type, number and frequency name, followed by the four
    // relation flags, all dashes while nothing is set.
    EXPECT_TRUE(channels->item(ChannelRow("B", 2))
                    ->text()
                    .startsWith(QStringLiteral("B\tTRC\t2\tB-2\t-\t-\t-\t-\t")));
    EXPECT_TRUE(
        channels->item(ChannelRow("T", 3))->text().endsWith(QStringLiteral("\tTRI\t\t\t-\t-\t-\t-\t")));
    // A TRI receiver can be muted, never made busy.
    SelectChannel("T", 2);
    // 367 and 369 are the busy flags, 368 and 370 the mute flags; a TRI receiver gets the second
    // pair alone.
    EXPECT_FALSE(On<QCheckBox>(kKeyingPage, 367)->isEnabled());
    EXPECT_TRUE(On<QCheckBox>(kKeyingPage, 368)->isEnabled());
    EXPECT_FALSE(On<QCheckBox>(kKeyingPage, 369)->isEnabled());
    EXPECT_TRUE(On<QCheckBox>(kKeyingPage, 370)->isEnabled());
    SelectChannel("B", 1);
    EXPECT_TRUE(On<QCheckBox>(kKeyingPage, 367)->isEnabled());
    EXPECT_TRUE(On<QCheckBox>(kKeyingPage, 369)->isEnabled());
}

TEST_F(TrcSetupSheetTest, WithoutAFrequencyTheChannelsWarn) {
    // With no frequency on the card, the upper list is empty and there is nothing that could hold
    // a relation.
    Trc("A", 0, 0);
    Trc("B", 1, 1);
    Open("A");
    m_boxes->SetNextAnswer(IDOK);
    SelectChannel("B", 1);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Please select a record in the upper list first!"});
    EXPECT_FALSE(On<QCheckBox>(kKeyingPage, 368)->isEnabled());
}

TEST_F(TrcSetupSheetTest, OneWayRelationsStayWithTheCard) {
    Trc("A", 0, 1);
    Trc("B", 1, 2);
    // Method 1 keeps relations one-way. It is set on the map before Open, so the sheet starts with
    // it.
    m_map.m_qelInfo.m_wBusyMuteMethod = 1;
    Open("A");
    SelectChannel("B", 2);
    ClickFlag(368);
    // The flag columns follow the order of the controls, so 368 puts its X in the second one.
    EXPECT_TRUE(
        Keying().ChannelList()->item(ChannelRow("B", 2))->text().endsWith(QStringLiteral("\t-\tX\t-\t-\t")));
    m_sheet->OkButton()->click();
    const auto& list = Work("A")->m_freqList[0]->m_busyMuteList;
    ASSERT_EQ(list.size(), 1U);
    EXPECT_TRUE(list[0]->IsEqual(Work("B")->m_card));
    // The relation stores a zero-based index: the channel picked as number 2 is kept as 1.
    EXPECT_EQ(list[0]->m_nFreqIndex, 1U);
    EXPECT_EQ(list[0]->m_nLocalMute, 1U);
    // The flags are unsigned and cannot cancel out, so a sum of zero proves that all three are
    // clear.
    EXPECT_EQ(list[0]->m_nLocalBusy + list[0]->m_nCrossBusy + list[0]->m_nCrossMute, 0U);
    for (const auto& freq : Work("B")->m_freqList) {
        EXPECT_TRUE(freq->m_busyMuteList.empty());
    }
}

// With the two-way method the other card gets the same entry for this card
// and its partner; clearing the flags takes both away again.
TEST_F(TrcSetupSheetTest, TwoWayRelationsAreMirroredAndRemovedForThePartnerToo) {
    Trc("A", 0, 1, "P");
    Trc("P", 1, 1, "A");
    Trc("B", 2, 2);
    // Method 2 makes relations two-way: a flag set on A's frequency must also appear on the other
    // card.
    m_map.m_qelInfo.m_wBusyMuteMethod = 2;
    Open("A");
    SelectChannel("B", 2);
    ClickFlag(368);
    ClickFlag(370);
    ASSERT_TRUE(Show(kKeyingPage)->OnKillActive());
    // The mirror belongs to the very frequency that was chosen, B's second, which has index 1; the
    // first one stays without relations.
    const auto& mirrored = Work("B")->m_freqList[1]->m_busyMuteList;
    // One entry stands for A and one for its partner P, although the user edited A alone.
    ASSERT_EQ(mirrored.size(), 2U);
    for (const auto& entry : mirrored) {
        EXPECT_EQ(entry->m_nFreqIndex, 0U);
        EXPECT_EQ(entry->m_nLocalMute, 1U);
        EXPECT_EQ(entry->m_nCrossMute, 1U);
        EXPECT_EQ(entry->m_nLocalBusy, 0U);
    }
    EXPECT_TRUE(mirrored[0]->IsEqual(Work("A")->m_card));
    EXPECT_TRUE(mirrored[1]->IsEqual(Work("P")->m_card));
    EXPECT_TRUE(Work("B")->m_freqList[0]->m_busyMuteList.empty());

    // The same clicks now clear both flags. An entry with no flag left is removed on all sides and
    // not kept with zeros.
    ClickFlag(368);
    ClickFlag(370);
    ASSERT_TRUE(Show(kKeyingPage)->OnKillActive());
    EXPECT_TRUE(Work("A")->m_freqList[0]->m_busyMuteList.empty());
    EXPECT_TRUE(Work("B")->m_freqList[1]->m_busyMuteList.empty());
}

TEST_F(TrcSetupSheetTest, APairsRowsFollowEachOther) {
    Trc("A", 0, 1);
    Trc("X", 1, 2, "Y");
    Trc("Y", 2, 2, "X");
    Open("A");
    SelectChannel("X", 2);
    ClickFlag(367);
    // X and Y are partners, so a flag on X's second frequency also shows on Y's second. Y's first
    // row, checked next, stays clear, because the number has to match.
    EXPECT_TRUE(
        Keying().ChannelList()->item(ChannelRow("Y", 2))->text().endsWith(QStringLiteral("\tX\t-\t-\t-\t")));
    EXPECT_TRUE(
        Keying().ChannelList()->item(ChannelRow("Y", 1))->text().endsWith(QStringLiteral("\t-\t-\t-\t-\t")));
    ASSERT_TRUE(Show(kKeyingPage)->OnKillActive());
    // One click on a paired channel is stored as two relations, one for X and one for Y.
    EXPECT_EQ(Work("A")->m_freqList[0]->m_busyMuteList.size(), 2U);
}

TEST_F(TrcSetupSheetTest, RelationsToDroppedFrequenciesGoAtTheNextRefresh) {
    CTrcInfo* a = Trc("A", 0, 1);
    CTrcInfo* b = Trc("B", 1, 3);
    for (uint32_t index : {0U, 2U}) {
        auto entry = std::make_unique<CBusyMuteInfo>();
        // The qualified call copies the part that identifies the card. The frequency index and the
        // flag belong to the relation and are filled in separately.
        entry->CCardData::CopyFrom(b->m_card);
        entry->m_nFreqIndex = index;
        entry->m_nLocalMute = 1;
        a->m_freqList[0]->m_busyMuteList.push_back(std::move(entry));
    }
    Open("A");
    ASSERT_EQ(Work("A")->m_freqList[0]->m_busyMuteList.size(), 2U);
    EXPECT_TRUE(
        Keying().ChannelList()->item(ChannelRow("B", 3))->text().endsWith(QStringLiteral("\t-\tX\t-\t-\t")));
    // With a maximum of 2 the valid indexes are 0 and 1, so the relation to index 2 has to go and
    // the one to index 0 stays.
    Work("B")->m_nMaxFrequencies = 2;
    Keying().RefreshKeying();
    const auto& list = Work("A")->m_freqList[0]->m_busyMuteList;
    ASSERT_EQ(list.size(), 1U);
    EXPECT_EQ(list[0]->m_nFreqIndex, 0U);
    // Dropping a relation changes the card, so the sheet must count as modified even though the
    // user typed nothing.
    EXPECT_TRUE(m_sheet->IsAnyPageModified());
}

// Copy/Paste onto another card changes that card's frequencies: the
// Keying page's channel rows show them at once, without a card switch.
TEST_F(TrcSetupSheetTest, CopiedSettingsReachTheKeyingChannelsAtOnce) {
    Trc("A", 0, 1);
    Trc("B", 1, 1);
    Trc("C", 2, 3);
    Open("A");
    // Four rows are B's one frequency and C's three.
    ASSERT_EQ(Keying().ChannelList()->count(), 4);
    Show(kTrcPage);
    // The choice in the copy dialog has to be arranged before the click that opens it. Here C's
    // settings go onto B.
    CopyOnNextDialog(2, 1);
    On<QPushButton>(kTrcPage, CCardSetupPage::kCopyPasteId)->click();
    ASSERT_EQ(Work("B")->m_freqList.size(), 3U);
    // Taken from the sheet and not through Keying(), which would show the page again and could
    // hide a missing refresh. The count is now 3 for B plus 3 for C.
    COwnerDrawListBox* channels = m_sheet->KeyingPage().ChannelList();
    EXPECT_EQ(channels->count(), 6);
    const int row = ChannelRow("B", 3);
    ASSERT_GE(row, 0);
    // Copied frequencies keep the names of their source, so B's third one is called C-3.
    EXPECT_TRUE(channels->item(row)->text().startsWith(QStringLiteral("B\tTRC\t3\tC-3\t")));
    EXPECT_TRUE(dynamic_cast<CCardSetupPage*>(Show(kTrcPage))->IsMarkedModified());
}

// A map that cannot be written is told once per OK, and the sheet stays
// open with its edits.
TEST_F(TrcSetupSheetTest, AFailedSaveIsToldOnceAndKeepsTheSheetOpen) {
    Trc("A", 0, 1);
    Open("A");
    // A directory with something in it now stands at the path of the map file, so writing a file
    // there fails.
    fs::create_directories(CQelMap::SystemMapPath() / "x");
    On<QLineEdit>(kLevelsPage, 8045)->setText(QStringLiteral("5"));
    m_boxes->SetNextAnswer(IDOK);
    m_sheet->OkButton()->click();
    const std::vector<std::string> told = TakeMessages();
    ASSERT_EQ(told.size(), 1U);
    // rfind with position 0 tests for a prefix; the rest of the message depends on the path.
    EXPECT_EQ(told[0].rfind("The system map could not be written to ", 0), 0U);
    EXPECT_TRUE(m_sheet->isVisible());
    EXPECT_EQ(Work("A")->m_fTransmitLevel, 5.0F);
}

TEST_F(TrcSetupSheetTest, UneditedOkLeavesTheMapByteIdenticalAndCancelWritesNothing) {
    // A has to exist before B, because B is added without frequencies and then takes A's settings.
    Trc("A", 0, 2, "B");
    // A saved pair holds the same frequencies.
    Trc("B", 1, 0, "A")->CopySettingsFrom(m_map.m_qelInfo.LookupCard("A"), 0);
    AddCard("T", kCardTypeTri, 0, 3);
    m_map.m_qelInfo.LookupCard("A")->SetLineTime(CTime(kNow), 0);
    m_map.m_qelInfo.LookupCard("B")->SetLineTime(CTime(kNow), 0);
    ExpectUneditedOkKeepsTheMap("A");
}

}  // namespace trc_sheet_test
