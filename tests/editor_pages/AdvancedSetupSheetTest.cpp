// The "Card Cage Advanced Setup" sheet on a working map: the system pages'
// controls, their bounds and conflicts, the printer warnings on OK, and the
// bytes of a map the sheet ends with Cancel or an untouched OK.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "editor/pages/advanced/CAdvancedSetupPage.h"
#include "editor/pages/advanced/CAdvancedSetupSheet.h"
#include "editor/pages/engine/PageMessages.h"
#include "platform/FileSystem.h"
#include "tests/editor_pages/PagesFixture.h"

namespace {

namespace fs = std::filesystem;

// Fixture that drives the sheet as a user would. Open() builds it, Show() and On() move between
// pages, SetText() and Pick() edit controls, and Leave() asks the active page to accept its
// values. Refusals show up as a false result plus a message box, so a test that expects one queues
// an answer in m_boxes first and reads the text with TakeMessages().
class AdvancedSetupSheetTest : public CPagesTest {
protected:
    // The sheet on the map, shown on its first page.
    CAdvancedSetupSheet& Open() {
        // Each call replaces the former sheet, so page and control pointers taken from it are dead
        // afterwards. The map belongs to the fixture and carries over, which lets a test reopen
        // the sheet on what the last OK stored.
        m_sheet = std::make_unique<CAdvancedSetupSheet>(nullptr, &m_hints, m_root / "OPFN01.DAT");
        m_sheet->SetWorkMap(&m_map);
        m_sheet->show();
        return *m_sheet;
    }
    // Makes the page of a dialog id the active one; null when it refused.
    CAdvancedSetupPage* Show(int dialogId) {
        // Pages are found by object name, which holds the dialog id as decimal text, so the tests
        // do not depend on tab order.
        for (int i = 0; i < m_sheet->GetPageCount(); ++i) {
            if (m_sheet->GetPage(i)->objectName() == QString::number(dialogId)) {
                // Switching pages first leaves the current one. If that page refuses its values,
                // the switch fails and the caller gets null without a test failure being recorded
                // here.
                if (!m_sheet->SetActivePage(i)) {
                    return nullptr;
                }
                return dynamic_cast<CAdvancedSetupPage*>(m_sheet->GetPage(i));
            }
        }
        ADD_FAILURE() << "no page " << dialogId;
        return nullptr;
    }
    template <class W>
    W* On(int dialogId, int id) {
        // Looking up a control also makes its page active, so a mere read of another page runs the
        // checks of the page being left.
        CAdvancedSetupPage* page = Show(dialogId);
        return page != nullptr ? Control<W>(page, id) : nullptr;
    }
    void SetText(int dialogId, int id, const QString& text) {
        auto* edit = On<QLineEdit>(dialogId, id);
        // A failed ASSERT returns only from this helper. The calling test runs on with the edit
        // not made.
        ASSERT_NE(edit, nullptr);
        edit->setText(text);
        // Qt's setText() emits textChanged but not textEdited, which is kept for typing. Emitting
        // it by hand lets the page see a user's edit.
        emit edit->textEdited(text);
    }
    void Pick(int dialogId, int id, int index) {
        auto* combo = On<QComboBox>(dialogId, id);
        ASSERT_NE(combo, nullptr);
        // Qt would take an index past the end as "nothing selected", and the test would then go on
        // with an empty choice instead of failing.
        ASSERT_LT(index, combo->count());
        combo->setCurrentIndex(index);
        // A programmatic setCurrentIndex() does not emit activated, the signal for a user's
        // choice, so it is sent here.
        emit combo->activated(index);
    }
    // Saves the map to a scratch file and reads it back, so comparisons cover the file as written
    // and not just the fields in memory. EXPECT is used because ASSERT cannot appear in a function
    // that returns a value.
    std::vector<uint8_t> MapBytes() {
        const fs::path file = m_root / "map.dat";
        EXPECT_TRUE(m_map.Save(file));
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ReadWholeFile(file, bytes));
        return bytes;
    }
    // Leaves the active page: its values are taken (or refused).
    bool Leave() { return m_sheet->GetActivePage()->OnKillActive(); }

    // As a member of the derived fixture it is destroyed before the base's members, so the sheet
    // never outlives the map and hints it points to.
    std::unique_ptr<CAdvancedSetupSheet> m_sheet;
};

constexpr int kPages[] = {179, 180, 181, 258, 291, 313, 315};

TEST_F(AdvancedSetupSheetTest, CancelKeepsEveryByteAndAnUntouchedOkTheSettings) {
    AddCard("PIC A", kCardTypePic, 0, 1);
    AddCard("PIC B", kCardTypePic, 0, 2);
    AddCard("QTI", kCardTypeQti, 0, 3);
    CQelInfo& info = m_map.m_qelInfo;
    info.m_strDiagPrintPrimary = "PIC A";
    info.m_strDiagPrintSecondary = "PIC B";
    info.m_strStatsPrintPrimary = "PIC A";
    info.m_strStatsPrintSecondary = "PIC B";
    info.m_strScpPosition = "PIC A";
    // No card has this name, so the byte comparison also proves that a position matching no card
    // comes through unchanged.
    info.m_strScpPosition2 = "carried";
    info.m_wStatsPrintInterval = 3;
    info.m_wShiftStartTime = 11;
    // Lies within the accepted -60 to -10 and is exact in binary, so a trip through the edit's
    // text can give back the same bytes.
    info.m_fSideToneLevel = -12.5F;
    info.m_wBusyMuteMethod = 2;
    info.m_wTotalAssignments = 64;
    info.m_nPrintE911CallInfo = 1;
    info.m_nE911PrintMode = 1;
    // Netclock must avoid the primary printers and the CAD, all on PIC A, or OK would raise a
    // message. Sharing PIC B with the secondary printers raises none.
    info.m_strNetclockPosition = "PIC B";
    info.m_nNetclockEnabled = 1;
    info.m_wNetclockBaudRate = 2;
    info.m_nNetclockFormat = 0;
    info.m_nCadEnabled = 1;
    info.m_strCadPosition = "PIC A";
    info.m_nCadBaudRate = 4;
    // An empty controller would take the first QTI, as a list with
    // nothing chosen shows its first entry.
    info.m_strAliPrimary = "QTI";
    info.m_strAliSecondary = "QTI";
    // The first five values sit on limits from the bounds test, such as 300 in 5 to 300 and 100 in
    // 100 to 5000, so an untouched page must accept its own extremes.
    info.m_nAliSettings = {300, 60, 100, 30000, 5, 3, 0, 2, 1};
    info.m_strNpd = {"1", "22", "333", "4444"};
    info.m_nAliRequestMode = 1;
    info.m_strPsapAreaCode = "555";
    // Taken once all settings are in place and before any sheet exists; both halves of the test
    // compare with it.
    const std::vector<uint8_t> before = MapBytes();

    Open();
    // Going through all the pages loads their controls and makes each page but the last pass its
    // leaving checks. A refusal would make the next Show() return null.
    for (int page : kPages) {
        ASSERT_NE(Show(page), nullptr) << page;
    }
    m_sheet->reject();
    EXPECT_EQ(MapBytes(), before);

    Open();
    for (int page : kPages) {
        ASSERT_NE(Show(page), nullptr) << page;
    }
    m_sheet->OkButton()->click();
    EXPECT_FALSE(m_sheet->isVisible());
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_EQ(MapBytes(), before);
}

TEST_F(AdvancedSetupSheetTest, PositionsDefaultToTheFirstAndSecondPic) {
    m_map.m_qelInfo.m_strDiagPrintPrimary = "GONE";
    m_map.m_qelInfo.m_strDiagPrintSecondary = "GONE";
    m_map.m_qelInfo.m_strStatsPrintPrimary = "GONE";
    Open();
    // No PIC: the names are emptied.
    m_sheet->OkButton()->click();
    EXPECT_TRUE(m_map.m_qelInfo.m_strDiagPrintPrimary.empty());
    EXPECT_TRUE(m_map.m_qelInfo.m_strDiagPrintSecondary.empty());

    // One PIC serves both.
    AddCard("ONLY", kCardTypePic, 0, 1);
    Open();
    // The statistics names belong to page 180, so it is visited before OK. The first part of the
    // test stays on the opening page and checks only the diagnostics pair.
    Show(180);
    m_sheet->OkButton()->click();
    for (const std::string* name :
         {&m_map.m_qelInfo.m_strDiagPrintPrimary, &m_map.m_qelInfo.m_strDiagPrintSecondary,
          &m_map.m_qelInfo.m_strStatsPrintPrimary, &m_map.m_qelInfo.m_strStatsPrintSecondary}) {
        EXPECT_EQ(*name, "ONLY");
    }

    // Two: the first and the second.
    AddCard("ANOTHER", kCardTypePic, 0, 2);
    // Only the secondary is emptied while the primary stays ONLY. The default is still the second
    // list entry, even though both then name the same card.
    m_map.m_qelInfo.m_strDiagPrintSecondary.clear();
    Open();
    EXPECT_EQ(On<QComboBox>(179, 603)->currentText(), QStringLiteral("ONLY"));
    m_map.m_qelInfo.m_strDiagPrintPrimary.clear();
    Open();
    // ANOTHER was added later but comes first in the list, so the primary takes it and the
    // secondary gets ONLY.
    EXPECT_EQ(On<QComboBox>(179, 602)->currentText(), QStringLiteral("ANOTHER"));
    EXPECT_EQ(On<QComboBox>(179, 603)->currentText(), QStringLiteral("ONLY"));
    // Filling in a default for an emptied name counts as a change, even though the user touched
    // nothing.
    EXPECT_TRUE(Show(179)->IsModified());
}

TEST_F(AdvancedSetupSheetTest, BoundsAreRefusedWithTheirMessage) {
    const struct {
        int page;
        int id;
        const char* text;
        std::string message;  // empty: taken
        int low = 0;          // the least value taken
    } cases[] = {
        {181, 658, "-60", ""},
        {181, 658, "-10", ""},
        {181, 658, "-61", page_messages::NumberOutOfRange(-60, -10)},
        {181, 658, "-9", page_messages::NumberOutOfRange(-60, -10)},
        {181, 658, "-1,5", page_messages::NotANumber()},
        {181, 645, "64", ""},
        {181, 645, "65", page_messages::IntegerOutOfRange(0, 64)},
        {181, 645, "-1", page_messages::IntegerOutOfRange(0, 64)},
        {315, 819, "4", page_messages::IntegerOutOfRange(5, 300), 5},
        {315, 819, "300", ""},
        {315, 820, "61", page_messages::IntegerOutOfRange(1, 60), 1},
        {315, 821, "99", page_messages::IntegerOutOfRange(100, 5000), 100},
        {315, 822, "30001", page_messages::IntegerOutOfRange(1000, 30000), 1000},
        {315, 823, "0", page_messages::IntegerOutOfRange(1, 5), 1},
        {315, 823, "5", ""},
        {315, 823, "x", page_messages::NotAnInteger(), 1},
    };
    Open();
    for (const auto& c : cases) {
        // The text "-1,5" is expected to fail as not a number, so a comma does not serve as a
        // decimal mark.
        SetText(c.page, c.id, QString::fromLatin1(c.text));
        if (!c.message.empty()) {
            // The answer has to be queued before Leave(), because the message box opens inside
            // that call.
            m_boxes->SetNextAnswer(IDOK);
        }
        EXPECT_EQ(Leave(), c.message.empty()) << c.id << " " << c.text;
        const std::vector<std::string> told = TakeMessages();
        EXPECT_EQ(told, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.id << " " << c.text;
        // Put back a value the page takes.
        if (!c.message.empty()) {
            // Without this the page would keep refusing and the next case could not switch pages.
            // After "4" in 819 the text becomes "5"; 658 needs its own value because the default
            // low of 0 is above its maximum of -10.
            SetText(c.page, c.id, QString::number(c.id == 658 ? -20 : c.low));
            ASSERT_TRUE(Leave());
        }
    }
    SetText(181, 658, QStringLiteral("-60"));
    // The upper limit of 821 is not in the table, so it is tried here and followed through to the
    // stored value.
    SetText(315, 821, QStringLiteral("5000"));
    m_sheet->OkButton()->click();
    EXPECT_EQ(m_map.m_qelInfo.m_fSideToneLevel, -60.0F);
    EXPECT_EQ(m_map.m_qelInfo.m_nAliSettings[CQelInfo::kAliAckTimeout], 5000);
}

TEST_F(AdvancedSetupSheetTest, EachControlReachesItsSetting) {
    AddCard("PIC A", kCardTypePic, 0, 1);
    AddCard("PIC B", kCardTypePic, 0, 2);
    AddCard("QTI 1", kCardTypeQti, 0, 3);
    AddCard("QTI 2", kCardTypeQti, 0, 4);
    Open();
    Pick(180, 484, 5);
    Pick(180, 485, 1);
    Pick(180, 486, 7);
    // A click toggles the box. The zeros expected below mean both boxes start out checked on a
    // fresh map.
    On<QCheckBox>(180, 705)->click();
    On<QCheckBox>(180, 706)->click();
    Pick(180, 603, 0);
    On<QRadioButton>(181, 607)->click();
    SetText(181, 645, QStringLiteral("12"));
    On<QCheckBox>(179, 842)->click();
    // Radio 844 has to be enabled by checking 842 first; a click on a disabled button would do
    // nothing.
    EXPECT_TRUE(On<QRadioButton>(179, 844)->isEnabled());
    On<QRadioButton>(179, 844)->click();
    On<QCheckBox>(258, 681)->click();
    Pick(258, 682, 1);
    // Index 0 is stored as 0, so these combos save the position in the list and not the text
    // shown.
    Pick(258, 683, 0);
    Pick(258, 845, 0);
    On<QCheckBox>(291, 768)->click();
    // PIC A for the CAD and PIC B for Netclock keep the two apart; the same card on both would
    // stop the page from being left.
    Pick(291, 769, 0);
    Pick(291, 770, 1);
    Pick(313, 810, 1);
    Pick(313, 811, 0);
    Pick(313, 812, 3);
    Pick(313, 813, 0);
    Pick(313, 814, 2);
    Pick(313, 815, 1);
    SetText(313, 806, QStringLiteral("NPD"));
    Pick(315, 825, 0);
    SetText(315, 824, QStringLiteral("777"));
    m_sheet->OkButton()->click();
    // The remaining checks mean nothing if OK was refused and the sheet is still open, so the test
    // stops here in that case.
    ASSERT_FALSE(m_sheet->isVisible());
    const CQelInfo& info = m_map.m_qelInfo;
    EXPECT_EQ(info.m_wStatsPrintInterval, 5);
    EXPECT_EQ(info.m_wShiftDuration, 1);
    EXPECT_EQ(info.m_wShiftStartTime, 7);
    EXPECT_EQ(info.m_nPrintPositionStats, 0);
    EXPECT_EQ(info.m_nPrintAllChannels, 0);
    EXPECT_EQ(info.m_strStatsPrintSecondary, "PIC A");
    EXPECT_EQ(info.m_wBusyMuteMethod, 2);
    EXPECT_EQ(info.m_wTotalAssignments, 12);
    EXPECT_EQ(info.m_nPrintE911CallInfo, 1);
    EXPECT_EQ(info.m_nE911PrintMode, 1);
    EXPECT_EQ(info.m_nNetclockEnabled, 1);
    EXPECT_EQ(info.m_strNetclockPosition, "PIC B");
    EXPECT_EQ(info.m_wNetclockBaudRate, 0);
    EXPECT_EQ(info.m_nNetclockFormat, 0);
    EXPECT_EQ(info.m_nCadEnabled, 1);
    EXPECT_EQ(info.m_strCadPosition, "PIC A");
    EXPECT_EQ(info.m_nCadBaudRate, 1);
    EXPECT_EQ(info.m_strAliPrimary, "QTI 2");
    EXPECT_EQ(info.m_strAliSecondary, "QTI 1");
    EXPECT_EQ(info.m_nAliSettings[CQelInfo::kAliBaudRate], 3);
    EXPECT_EQ(info.m_nAliSettings[CQelInfo::kAliDataBits], 0);
    EXPECT_EQ(info.m_nAliSettings[CQelInfo::kAliParity], 2);
    EXPECT_EQ(info.m_nAliSettings[CQelInfo::kAliStopBits], 1);
    EXPECT_EQ(info.m_strNpd[2], "NPD");
    EXPECT_EQ(info.m_nAliRequestMode, 0);
    EXPECT_EQ(info.m_strPsapAreaCode, "777");
    // Untouched by the sheet: the EFJ flag and the cage count.
    EXPECT_EQ(info.m_wCageCount, 3);
}

TEST_F(AdvancedSetupSheetTest, NetclockSharingAPrinterWarnsOnOk) {
    AddCard("PIC A", kCardTypePic, 0, 1);
    AddCard("PIC B", kCardTypePic, 0, 2);
    const struct {
        const char* diag;
        const char* stats;
        // An interval of 0 silences the statistics warning: the third case shares PIC A with
        // Netclock and expects no message.
        uint16_t interval;
        int32_t enabled;
        std::string warning;
    } cases[] = {
        {"PIC A", "PIC A", 1, 1,
         "Warning: Both Netclock and Diagnostics printer functions are assigned to PIC = PIC A. These "
         "functions "
         "must be assigned to different PIC cards."},
        {"PIC B", "PIC A", 1, 1,
         "Warning: Both Netclock and Statistics printer functions are assigned to PIC = PIC A. These "
         "functions "
         "must be assigned to different PIC cards."},
        {"PIC B", "PIC A", 0, 1, ""},
        {"PIC A", "PIC A", 1, 0, ""},
    };
    // In the first case both printers share PIC A with Netclock, yet only the diagnostics warning
    // is expected, so that conflict is reported ahead of the statistics one.
    for (const auto& c : cases) {
        CQelInfo& info = m_map.m_qelInfo;
        info.m_strDiagPrintPrimary = c.diag;
        info.m_strStatsPrintPrimary = c.stats;
        info.m_wStatsPrintInterval = c.interval;
        info.m_strNetclockPosition = "PIC A";
        info.m_nNetclockEnabled = c.enabled;
        Open();
        // However many pages were made, one warning.
        for (int page : kPages) {
            Show(page);
        }
        if (!c.warning.empty()) {
            m_boxes->SetNextAnswer(IDOK);
        }
        m_sheet->OkButton()->click();
        // The warning only informs. Unlike a refused value, it does not keep the sheet open.
        EXPECT_FALSE(m_sheet->isVisible());
        EXPECT_EQ(TakeMessages(),
                  c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
    }
}

TEST_F(AdvancedSetupSheetTest, NetclockAndCadOnOnePicKeepThePage) {
    AddCard("PIC A", kCardTypePic, 0, 1);
    // "PIC A" is also the start of "PIC AB", so a lookup by prefix has two candidates.
    AddCard("PIC AB", kCardTypePic, 0, 2);
    CQelInfo& info = m_map.m_qelInfo;
    info.m_nCadEnabled = 1;
    info.m_strCadPosition = "PIC A";
    info.m_strNetclockPosition = "PIC A";
    info.m_wNetclockBaudRate = 3;
    info.m_nNetclockFormat = 0;
    Open();
    // A stored name that begins several shows the first in list order.
    EXPECT_EQ(On<QComboBox>(258, 682)->currentText(), QStringLiteral("PIC A"));
    // Netclock starts disabled, so the shared PIC A becomes a conflict only with this click.
    On<QCheckBox>(258, 681)->click();
    m_boxes->SetNextAnswer(IDOK);
    EXPECT_FALSE(Leave());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Net Clock PIC and the QEL CAD PIC are the same!"});
    Pick(258, 682, 1);
    EXPECT_TRUE(Leave());

    // The CAD page: a PIC must be chosen, and not the Netclock's.
    Pick(291, 769, 1);
    m_boxes->SetNextAnswer(IDOK);
    EXPECT_FALSE(Leave());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"QEL CAD I/F PIC and Net Clock PIC are the same"});
    // Set directly and not through Pick(), since a user has no way to activate an empty choice.
    On<QComboBox>(291, 769)->setCurrentIndex(-1);
    m_boxes->SetNextAnswer(IDOK);
    EXPECT_FALSE(Leave());
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"If QEL CAD I/F is enabled, a PIC must be selected"});
    Pick(291, 769, 0);
    EXPECT_TRUE(Leave());

    // Clearing "Enable Netclock" keeps its PIC, baud rate and format.
    On<QCheckBox>(258, 681)->click();
    m_sheet->OkButton()->click();
    EXPECT_EQ(info.m_nNetclockEnabled, 0);
    EXPECT_EQ(info.m_strNetclockPosition, "PIC AB");
    EXPECT_EQ(info.m_wNetclockBaudRate, 3);
    EXPECT_EQ(info.m_nNetclockFormat, 0);
}

TEST_F(AdvancedSetupSheetTest, DamagedSettingsOpenAndSaveWithinTheirChoices) {
    CQelInfo& info = m_map.m_qelInfo;
    info.m_wStatsPrintInterval = 99;
    info.m_wBusyMuteMethod = 7;
    // For the parity, only opening and leaving page 313 is tested; the value saved for it is not
    // checked.
    info.m_nAliSettings[CQelInfo::kAliParity] = -5;
    info.m_nAliSettings[CQelInfo::kAliRetryCount] = 1000;
    info.m_strNpd[0] = std::string(3000, 'x');
    Open();
    for (int page : {180, 181, 313}) {
        ASSERT_NE(Show(page), nullptr);
    }
    // 99 matches no entry, so the combo shows no selection instead of falling back to a
    // neighbouring choice.
    EXPECT_EQ(On<QComboBox>(180, 484)->currentIndex(), -1);
    EXPECT_TRUE(On<QRadioButton>(181, 607)->isChecked());
    // A stored value outside its range is shown, and refused until mended.
    ASSERT_NE(Show(315), nullptr);
    EXPECT_EQ(On<QLineEdit>(315, 823)->text(), QStringLiteral("1000"));
    m_boxes->SetNextAnswer(IDOK);
    EXPECT_FALSE(Leave());
    // Empties the recorded messages. The wording for this range, 1 to 5, is covered by the bounds
    // test.
    TakeMessages();
    SetText(315, 823, QStringLiteral("2"));
    m_sheet->OkButton()->click();
    EXPECT_FALSE(m_sheet->isVisible());
    // The stored 7 was shown as radio 607, whose value is 2, so OK writes 2 without the user
    // touching the page.
    EXPECT_EQ(info.m_wBusyMuteMethod, 2);
    EXPECT_EQ(info.m_nAliSettings[CQelInfo::kAliRetryCount], 2);
    // The long text comes back whole, so neither the edit control nor the save cuts it short.
    EXPECT_EQ(info.m_strNpd[0], std::string(3000, 'x'));
}

}  // namespace
