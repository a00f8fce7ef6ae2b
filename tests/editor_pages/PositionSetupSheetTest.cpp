// The Operator Position sheet: its pages with and without trunking, the
// speaker tabs, the screen group list, and the page rules (QEL CAD name,
// dimmer delay, ring volumes, network logging).
#include <gtest/gtest.h>

#include <variant>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include "editor/pages/cards/CPositionSetupSheet.h"
#include "editor/pages/engine/PageMessages.h"
#include "model/cards/CPicInfo.h"
#include "tests/editor_pages/CardSheetFixture.h"

namespace position_sheet_test {

// Drives the position sheet through its own controls and checks what it shows, stores and refuses.
// A test usually sets starting values through EditorPod or the map, calls Open, edits controls by
// page index and control number, then leaves the page with OnKillActive or clicks Apply and reads
// the result through Pod. What is set before Open decides which pages exist and what they load.
// The enumerators are page indexes in sheet order, so kMultiNetPage, which is 9, fits only while
// trunking is enabled; without it index 9 is the Help page.
enum EPage {
    kPicPage,
    kLevelsPage,
    kSpeakerPage,
    kMiscPage,
    kRelaysPage,
    kQelCadPage,
    kDimmerPage,
    kNetworkPage,
    kPhonePage,
    kMultiNetPage
};

// Gives the one-based place of a member in CPodInfo::Fields(), so a match at index 0 returns 1 and
// 0 is left to mean that the member is not listed.
template <class M>
size_t FieldNumber(M CPodInfo::*member) {
    const auto fields = CPodInfo::Fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        // The variant holds one member pointer type at a time and get_if gives null for the
        // others, so the null test must come before the comparison.
        const auto* held = std::get_if<M CPodInfo::*>(&fields[i].member);
        if (held != nullptr && *held == member) {
            return i + 1;
        }
    }
    return 0;
}

class PositionSetupSheetTest : public CCardSheetTest<CPositionSetupSheet> {
protected:
    // Both cards are in the map before a test opens the sheet, so a test can open one and switch
    // to the other.
    PositionSetupSheetTest() {
        AddCard("POS1", kCardTypePic, 0, 0);
        AddCard("POS2", kCardTypePic, 0, 1);
    }
    // Tests read Pod after a page is left or applied to see what was stored, while they write
    // EditorPod before Open to set what the sheet starts from. Swapping the two would make a test
    // look at the wrong copy.
    CPodInfo& Pod(const std::string& name) const { return Work<CPicInfo>(name)->m_podInfo; }
    CPodInfo& EditorPod(const std::string& name) const { return Card<CPicInfo>(name)->m_podInfo; }
    void SetText(int page, int id, const char* text) {
        On<QLineEdit>(page, id)->setText(QString::fromLatin1(text));
    }
};

TEST_F(PositionSetupSheetTest, TenPagesAndMultiNetOnlyWithTrunking) {
    Open("POS1");
    EXPECT_EQ(m_sheet->windowTitle(), QStringLiteral("Operator Position Setup"));
    ASSERT_EQ(m_sheet->GetPageCount(), 10);
    EXPECT_EQ(m_sheet->GetPage(9)->Caption(), QStringLiteral("Help"));
    // The flag is set before the second Open because the page list is checked on a newly opened
    // sheet. The extra page takes index 9, where Help was, and brings the count from 10 to 11.
    m_map.m_qelInfo.m_nEfjEnabled = 1;
    Open("POS1");
    ASSERT_EQ(m_sheet->GetPageCount(), 11);
    EXPECT_EQ(m_sheet->GetPage(kMultiNetPage)->Caption(), QStringLiteral("Multi-Net II"));
    // Its controls follow their enable box.
    auto* priority = On<QComboBox>(kMultiNetPage, 731);
    EXPECT_FALSE(priority->isEnabled());
    On<QCheckBox>(kMultiNetPage, 730)->click();
    EXPECT_TRUE(priority->isEnabled());
    // The entry's leading space is part of its text, so the comparison needs it.
    EXPECT_EQ(On<QComboBox>(kMultiNetPage, 722)->currentText(), QStringLiteral(" None"));
}

// The pages frame their controls as the position's panels group them.
TEST_F(PositionSetupSheetTest, FramesGroupTheirControls) {
    Open("POS1");
    ExpectFramed(kPicPage, "Current Setup Position (PIC)", {610, 379, 627, 628});
    ExpectFramed(kLevelsPage, "Input Levels", {424, 425, 426});
    ExpectFramed(kLevelsPage, "Telephone", {427, 428, 223, 430});
    ExpectFramed(kLevelsPage, "Record Outputs", {431, 432});
    ExpectFramed(kMiscPage, "Select Internal Recorder", {664, 668, 665});
    ExpectFramed(kMiscPage, "Telephone Internal Recorder", {666, 667, 841});
    ExpectFramed(kRelaysPage, "PTT Relay", {701, 702});
    ExpectFramed(kRelaysPage, "Phone Relay", {703, 704});
    ExpectFramed(kRelaysPage, "Error Relay", {765, 766});
    ExpectFramed(kPhonePage, "Ring Volume Settings", {836, 837, 838});
    // Framed controls show with their page.
    for (const auto& [page, id] :
         {std::pair{kLevelsPage, 424}, std::pair{kRelaysPage, 702}, std::pair{kPhonePage, 836}}) {
        // isVisibleTo tells whether the control would show if its page did, so the page need not
        // be on screen. It catches controls left hidden after being moved into a frame, since Qt
        // hides a widget when its parent changes.
        EXPECT_TRUE(Control<QWidget>(Show(page), id)->isVisibleTo(Show(page))) << id;
    }
    // What follows a frame is outside it.
    EXPECT_EQ(Control<QWidget>(Show(kPhonePage), 839)->parentWidget(), Show(kPhonePage));
    // Framed controls still load and save.
    SetText(kLevelsPage, 431, "-7");
    // Leaving the page is what stores the edit. The expected -7 has an exact float value, so plain
    // equality is enough.
    ASSERT_TRUE(Show(kLevelsPage)->OnKillActive());
    EXPECT_EQ(Pod("POS1").m_fSelectTxRecordLevel, -7.0F);
}

// Every setting has a control but the three the sheet leaves alone; the
// ones its pages exchange themselves are listed too.
TEST_F(PositionSetupSheetTest, EverySettingHasAControl) {
    // Trunking is on so that the Multi-Net page is part of the sheet when its settings are matched
    // with controls.
    m_map.m_qelInfo.m_nEfjEnabled = 1;
    Open("POS1");
    std::vector<size_t> expected{
        FieldNumber(&CPodInfo::m_nSettingA),
        FieldNumber(&CPodInfo::m_nSettingB),
        FieldNumber(&CPodInfo::m_nSettingC),
        FieldNumber(&CPodInfo::m_strTriEfjCardName),
        FieldNumber(&CPodInfo::m_strScreenGroup),
        FieldNumber(&CPodInfo::m_strQelCadPositionName),
        FieldNumber(&CPodInfo::m_nDimmerDelay),
        FieldNumber(&CPodInfo::m_nOverrideChannelDefaultSpeaker),
        FieldNumber(&CPodInfo::m_nRingVolumeMin),
        FieldNumber(&CPodInfo::m_nRingVolumeMax),
        FieldNumber(&CPodInfo::m_nRingVolumeDefault),
    };
    // The members above are listed in reading order, but the comparison is by position, so their
    // numbers are sorted first. A member missing from Fields() would put a 0 at the front.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FieldsWithoutControl<CPodInfo>(), expected);
}

TEST_F(PositionSetupSheetTest, BoundsAreTakenAndJustOutsideIsRefused) {
    Open("POS1");
    // Each row gives the page, the control, a value to take, a value to refuse and the message for
    // the refusal. Control 424 takes 0 and refuses 0.5 because its range is -35 to 0. A row tries
    // one end of its range: 473 tries the top of 0 to 100 and 475 the bottom.
    const CEditBound bounds[] = {
        {kLevelsPage, 424, "0", "0.5", page_messages::NumberOutOfRange(-35, 0)},
        {kLevelsPage, 425, "-40", "-39", page_messages::NumberOutOfRange(-75, -40)},
        {kLevelsPage, 428, "6", "7", page_messages::NumberOutOfRange(-30, 6)},
        {kLevelsPage, 430, "-45", "-46", page_messages::NumberOutOfRange(-45, -10)},
        {kLevelsPage, 432, "-30", "-31", page_messages::NumberOutOfRange(-30, 6)},
        {kSpeakerPage, 473, "100", "101", page_messages::IntegerOutOfRange(0, 100)},
        {kSpeakerPage, 475, "0", "-1", page_messages::IntegerOutOfRange(0, 100)},
        {kMiscPage, 668, "-35", "-36", page_messages::NumberOutOfRange(-35, 0)},
        {kMiscPage, 665, "2", "1.5", page_messages::NumberOutOfRange(2, 20)},
        {kMiscPage, 667, "20", "21", page_messages::NumberOutOfRange(2, 20)},
        {kPhonePage, 836, "0", "-1", page_messages::IntegerOutOfRange(0, 100)},
        {kPhonePage, 837, "100", "101", page_messages::IntegerOutOfRange(0, 100)},
        {kDimmerPage, 772, "60", "61", page_messages::IntegerOutOfRange(1, 60)},
        {kQelCadPage, 767, "ABC", "AB", "QEL CAD position name must be empty or 3 characters"},
    };
    ExpectBounds(bounds);
    // The name may have no characters or exactly three, so clearing it is accepted although the
    // two letters of AB are not.
    SetText(kQelCadPage, 767, "");
    EXPECT_TRUE(Show(kQelCadPage)->OnKillActive());
    EXPECT_TRUE(Pod("POS1").m_strQelCadPositionName.empty());
}

TEST_F(PositionSetupSheetTest, RingVolumesMustBeInOrder) {
    Open("POS1");
    // A null message marks a case that must be accepted.
    struct CCase {
        const char* minimum;
        const char* maximum;
        const char* standard;
        const char* message;
    };
    // The limits must differ, so 40 with 40 is refused. The default may equal either limit: within
    // 10 to 90 both 10 and 90 pass, while 9 and 91 are refused.
    const CCase cases[] = {
        {"40", "40", "40", "The minimum volume must be less than the maximum volume"},
        {"10", "90", "9",
         "The default ring volume must be greater than the minimum volume and less than the maximum volume"},
        {"10", "90", "91",
         "The default ring volume must be greater than the minimum volume and less than the maximum volume"},
        {"10", "90", "10", nullptr},
        {"10", "90", "90", nullptr},
    };
    for (const CCase& c : cases) {
        // The default volume differs in every case, so it is enough to name the failing one.
        SCOPED_TRACE(c.standard);
        // No case enters 1 as its minimum, so finding 1 afterwards proves that the page stored
        // nothing. It is set again on each pass because an accepted case leaves 10 here.
        Pod("POS1").m_nRingVolumeMin = 1;
        SetText(kPhonePage, 836, c.minimum);
        SetText(kPhonePage, 837, c.maximum);
        SetText(kPhonePage, 838, c.standard);
        // The answer must be ready before the page is left, because the message box comes up
        // during OnKillActive.
        m_boxes->SetNextAnswer(IDOK);
        EXPECT_EQ(Show(kPhonePage)->OnKillActive(), c.message == nullptr);
        const std::vector<std::string> told = TakeMessages();
        if (c.message != nullptr) {
            EXPECT_EQ(told, std::vector<std::string>{c.message});
            // Nothing of a refused page is stored.
            EXPECT_EQ(Pod("POS1").m_nRingVolumeMin, 1);
        } else {
            EXPECT_TRUE(told.empty());
            // Both accepted cases use the limits 10 and 90, so the expected values are fixed. An
            // accepted case with other limits would need these checks to follow the case.
            EXPECT_EQ(Pod("POS1").m_nRingVolumeMin, 10);
            EXPECT_EQ(Pod("POS1").m_nRingVolumeMax, 90);
        }
    }
}

TEST_F(PositionSetupSheetTest, TheDimmerDelayCountsOnlyWhileTheDimmerIsOn) {
    Open("POS1");
    auto* enable = On<QCheckBox>(kDimmerPage, 771);
    // The click below toggles the box, so it turns the dimmer off only if the dimmer starts on.
    ASSERT_TRUE(enable->isChecked());
    SetText(kDimmerPage, 772, "0");
    m_boxes->SetNextAnswer(IDOK);
    EXPECT_FALSE(Show(kDimmerPage)->OnKillActive());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{page_messages::IntegerOutOfRange(1, 60)});
    // With the dimmer off the 1 to 60 check no longer applies. The same 0 that was just refused is
    // now accepted and stored as it stands.
    enable->click();
    EXPECT_TRUE(Show(kDimmerPage)->OnKillActive());
    EXPECT_EQ(Pod("POS1").m_nDimmerDelay, 0);
    EXPECT_EQ(Pod("POS1").m_nEnableScreenDimmer, 0);
}

TEST_F(PositionSetupSheetTest, NetworkLoggingFollowsNetworkOperations) {
    // Both settings are on before Open, so the 911 logging box starts ticked and the test can see
    // it being cleared.
    EditorPod("POS1").m_nEnableNetwork = 1;
    EditorPod("POS1").m_nE911LineLogging = 1;
    Open("POS1");
    auto* e911 = On<QCheckBox>(kNetworkPage, 779);
    EXPECT_TRUE(e911->isEnabled());
    EXPECT_TRUE(e911->isChecked());
    // Unticking network operations both disables and clears box 779. Box 780 is disabled as well,
    // but 781 does not depend on it and stays enabled.
    On<QCheckBox>(kNetworkPage, 778)->click();
    EXPECT_FALSE(e911->isEnabled());
    EXPECT_FALSE(e911->isChecked());
    EXPECT_FALSE(On<QCheckBox>(kNetworkPage, 780)->isEnabled());
    EXPECT_TRUE(On<QCheckBox>(kNetworkPage, 781)->isEnabled());
    ASSERT_TRUE(Show(kNetworkPage)->OnKillActive());
    // The setting started at 1, so the 0 shows that the clearing reaches the stored data and not
    // just the screen.
    EXPECT_EQ(Pod("POS1").m_nE911LineLogging, 0);
}

TEST_F(PositionSetupSheetTest, SpeakerTabsKeepTheirEdits) {
    Open("POS1");
    auto* tabs = On<QTabBar>(kSpeakerPage, 689);
    ASSERT_EQ(tabs->count(), 14);
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Radio Headset"));
    EXPECT_EQ(tabs->tabText(13), QStringLiteral("Monitor 10"));
    // One set of controls serves all the tabs, so this same combo box is read again after each tab
    // change and must then show the new tab's value.
    auto* control = On<QComboBox>(kSpeakerPage, 478);
    EXPECT_EQ(control->currentText(), QStringLiteral("Screen"));
    SetText(kSpeakerPage, 474, "70");
    Choose(kSpeakerPage, 478, QStringLiteral("Pot3"));
    EXPECT_TRUE(m_sheet->IsAnyPageModified());
    // Changing tabs is enough to store the edits of the tab being left: option 0 gets volume 70
    // and control 4, the number for Pot3, without the page being left.
    tabs->setCurrentIndex(2);
    EXPECT_FALSE(On<QCheckBox>(kSpeakerPage, 477)->isVisibleTo(Show(kSpeakerPage)));
    EXPECT_EQ(Pod("POS1").GetSpkrOption(0)->m_nMaxVolume, 70);
    EXPECT_EQ(Pod("POS1").GetSpkrOption(0)->m_nControl, 4);
    // Tab 2 shows its own Screen and not the Pot3 just chosen on tab 0.
    EXPECT_EQ(control->currentText(), QStringLiteral("Screen"));
    tabs->setCurrentIndex(4);
    EXPECT_TRUE(On<QCheckBox>(kSpeakerPage, 477)->isVisibleTo(Show(kSpeakerPage)));
    EXPECT_EQ(control->currentText(), QStringLiteral("None"));
    tabs->setCurrentIndex(0);
    EXPECT_EQ(On<QLineEdit>(kSpeakerPage, 474)->text(), QStringLiteral("70"));
    // A refused value keeps its tab.
    SetText(kSpeakerPage, 475, "101");
    m_boxes->SetNextAnswer(IDOK);
    // The 101 is above the limit of 100, so the change is refused and the tab bar must go back to
    // index 0.
    tabs->setCurrentIndex(1);
    TakeMessages();
    EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST_F(PositionSetupSheetTest, ScreenGroupsAreTheGroupFoldersAndTheDefault) {
    // The folder is made next to the system map file before Open, so that it exists when the list
    // is filled.
    std::filesystem::create_directories(CQelMap::SystemMapPath().parent_path() / "NIGHT");
    EditorPod("POS2").m_strScreenGroup = "NIGHT";
    Open("POS1");
    auto* groups = On<QComboBox>(kMiscPage, 763);
    EXPECT_GE(groups->findText(QStringLiteral("NIGHT")), 0);
    EXPECT_EQ(groups->itemText(groups->count() - 1), QStringLiteral("(Default)"));
    EXPECT_EQ(groups->currentText(), QStringLiteral("(Default)"));
    Choose(kMiscPage, 763, QStringLiteral("NIGHT"));
    ASSERT_TRUE(Show(kMiscPage)->OnKillActive());
    EXPECT_EQ(Pod("POS1").m_strScreenGroup, "NIGHT");
    // The default entry is stored as an empty group name, not as its displayed text.
    Choose(kMiscPage, 763, QStringLiteral("(Default)"));
    ASSERT_TRUE(Show(kMiscPage)->OnKillActive());
    EXPECT_TRUE(Pod("POS1").m_strScreenGroup.empty());
}

// After card A's Phone page, card B chosen elsewhere and saved keeps B's own
// values; Factory then Save leaves the defaults on those pages.
TEST_F(PositionSetupSheetTest, ASwitchElsewhereKeepsTheOtherCardsValues) {
    // The two cards get different values, so one card's data saved into the other would show: 50
    // would replace 60, or the network setting would be lost.
    EditorPod("POS1").m_nRingVolumeDefault = 50;
    EditorPod("POS2").m_nRingVolumeDefault = 60;
    EditorPod("POS2").m_nEnableNetwork = 1;
    Open("POS1");
    // These pages are shown while POS1 is current, so they hold its values when the card changes
    // on another page. They must not write those values into POS2.
    Show(kPhonePage);
    Show(kNetworkPage);
    Show(kDimmerPage);
    Choose(kLevelsPage, 610, QStringLiteral("POS2"));
    ASSERT_EQ(m_sheet->CardName(), "POS2");
    m_sheet->ApplyButton()->click();
    EXPECT_EQ(Pod("POS2").m_nRingVolumeDefault, 60);
    EXPECT_EQ(Pod("POS2").m_nEnableNetwork, 1);
    EXPECT_EQ(Pod("POS1").m_nRingVolumeDefault, 50);

    m_boxes->SetNextAnswer(IDOK);
    // The button asks before it resets the card, so the answer is set first. Apply then has to
    // save the defaults, which differ from the 60 and 1 that POS2 held.
    On<QPushButton>(kPicPage, 628)->click();
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Use default data for this PIC card ?"});
    m_sheet->ApplyButton()->click();
    EXPECT_EQ(Pod("POS2").m_nRingVolumeDefault, 40);
    EXPECT_EQ(Pod("POS2").m_nEnableNetwork, 0);
    EXPECT_EQ(Pod("POS2").m_nDimmerDelay, 15);
}

TEST_F(PositionSetupSheetTest, UneditedOkLeavesTheMapByteIdenticalAndCancelWritesNothing) {
    // The map is compared byte by byte, so the card's time and screen group are given known values
    // before the sheet opens.
    Card<CPicInfo>("POS1")->m_time = CTime(kNow);
    EditorPod("POS1").m_strScreenGroup = "";
    ExpectUneditedOkKeepsTheMap("POS1");
}

}  // namespace position_sheet_test
