/*
 * Runs six small dialogs with simulated clicks and checks the result codes and the values handed
 * back. RunSmallDialog gives a lambda to a CRunningHost, installs it for message boxes and calls
 * the dialog's Run; where the first display matters, the test builds the dialog itself and reads
 * its controls. The group and unit tests share one database, built on first use. Ids such as
 * "1005" name a control within one dialog, and the same id can be another control elsewhere.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "model/sidefiles/CEFJDatabase.h"
#include "model/sidefiles/CEFJEntries.h"
#include "platform/CMessageBox.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/ui/dialogs/CChoiceDlg.h"
#include "runtime/ui/dialogs/CGroupNameSelectDlg.h"
#include "runtime/ui/dialogs/CProgressBoxDlg.h"
#include "runtime/ui/dialogs/CUidCallInfoDlg.h"
#include "runtime/ui/dialogs/CUidNameSelectDlg.h"
#include "runtime/ui/dialogs/CVersionInfoDlg.h"
#include "tests/runtime_ui/DialogTestUtil.h"

namespace {

void ClickSmall(QWidget& dialog, const char* id) {
    QTest::mouseClick(&Control<QPushButton>(dialog, id), Qt::LeftButton);
}

// Runs `run` with every dialog it opens driven by `drive`.
template <class F>
int RunSmallDialog(const std::function<void(QWidget&)>& drive, F run) {
    CRunningHost host(drive);
    CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));
    return run();
}

TEST(CChoiceDlgTest, EachButtonGivesItsChoice) {
    struct Case {
        const char* id;
        int result;
    };
    // Even the button with id 2 ends in a result of the dialog's own, 102, and not in IDCANCEL.
    for (const Case c : {Case{"1264", 100}, Case{"1008", 101}, Case{"2", 102}}) {
        EXPECT_EQ(RunSmallDialog([&c](QWidget& dialog) { ClickSmall(dialog, c.id); },
                                 [] { return CChoiceDlg::Run(nullptr); }),
                  c.result);
    }
    // Escape has to count as the button with id 2, so leaving without a choice still gives 102.
    EXPECT_EQ(RunSmallDialog([](QWidget& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
                             [] { return CChoiceDlg::Run(nullptr); }),
              102);
}

// A box of 8 seconds steps every 800 ms ten times and ends at the
// eleventh tick, 8.8 seconds after it opened.
TEST(CProgressBoxDlgTest, StepsTenTimesAndClosesAtTheEleventhTick) {
    CProgressBoxDlg box(nullptr, 7, "Waiting for cards to reset...", 8);
    EXPECT_EQ(box.GetPeriodMs(), 800);
    EXPECT_EQ(Control<QLabel>(box, "1187").text(), "Waiting for cards to reset...");
    auto& bar = Control<QProgressBar>(box, "1186");
    box.show();
    for (int tick = 1; tick <= 10; ++tick) {
        // The ticks are called by hand, so the test need not wait; the bar goes from 10 to 100 and
        // the box is still open at 100.
        box.OnTimer();
        EXPECT_EQ(bar.value(), tick * 10);
        EXPECT_TRUE(box.isVisible());
    }
    // One tick more than the bar has steps: the full bar stays for a whole period, then the box
    // hides with result 0.
    box.OnTimer();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), 0);

    // Run for real with a shorter step: it closes by itself.
    const int result =
        RunSmallDialog([](QWidget& dialog) { static_cast<CProgressBoxDlg&>(dialog).SetPeriodMs(2); },
                       [] { return CProgressBoxDlg::Run(nullptr, 7, "", 8); });
    // Eleven ticks at 2 ms take about 22 ms instead of 8.8 seconds, and Run returns without a
    // button being pressed.
    EXPECT_EQ(result, 0);
}

TEST(CVersionInfoDlgTest, ShowsTheVersionAndTheFileTimesOrUnknown) {
    CPositionState state;
    state.m_strProgramVersion = "5.1.0";
    state.m_programTime = CTime(2024, 3, 5, 14, 30, 9);
    state.m_editorTime = CTime(1999, 12, 31, 23, 59, 58);
    CVersionInfoDlg dialog(nullptr, state);
    EXPECT_EQ(dialog.windowTitle(), "Software Version Information");
    EXPECT_EQ(Control<QLabel>(dialog, "1259").text(), "5.1.0");
    EXPECT_EQ(Control<QLabel>(dialog, "1248").text(), "03/05/24");
    EXPECT_EQ(Control<QLabel>(dialog, "1249").text(), "14:30:09");
    EXPECT_EQ(Control<QLabel>(dialog, "1250").text(), "12/31/99");
    EXPECT_EQ(Control<QLabel>(dialog, "1251").text(), "23:59:58");
    // The state was given just the program and editor times, so the labels for the others must
    // read Unknown.
    for (const char* id : {"1252", "1253", "1254", "1255"}) {
        EXPECT_EQ(Control<QLabel>(dialog, id).text(), "Unknown") << id;
    }
    ExpectNamedControls(dialog);
}

// The keypad writes into the chosen field; a sixth digit or a value above
// 65535 is refused and the field kept, so no id wraps round to another.
TEST(CUidCallInfoDlgTest, TheKeypadWritesTheChosenFieldUpTo65535) {
    uint16_t unitId = 12;
    uint16_t site = 3;
    uint16_t home = 4;
    const int result = RunSmallDialog(
        [](QWidget& dialog) {
            auto& uid = Control<QLineEdit>(dialog, "1106");
            EXPECT_EQ(uid.text(), "12");
            EXPECT_TRUE(Control<QRadioButton>(dialog, "1105").isChecked());
            // Key 1016 empties the field; without it the digits would follow the 12 already there.
            // Of the six digits typed next, the last is dropped and 12345 stays.
            ClickSmall(dialog, "1016");
            for (const char* id : {"1005", "1006", "1007", "1008", "1009", "1010"}) {  // 1 2 3 4 5 6
                ClickSmall(dialog, id);
            }
            EXPECT_EQ(uid.text(), "12345");
            QTest::mouseClick(&Control<QRadioButton>(dialog, "1109"), Qt::LeftButton);
            EXPECT_FALSE(Control<QRadioButton>(dialog, "1105").isChecked());
            ClickSmall(dialog, "1016");
            // 65536 is one above the limit, so its last digit is refused and 6553 stays; the 5
            // pressed afterwards gives 65535, the largest value a uint16_t holds.
            for (const char* id : {"1010", "1009", "1009", "1007", "1010"}) {  // 6 5 5 3 6
                ClickSmall(dialog, id);
            }
            EXPECT_EQ(Control<QLineEdit>(dialog, "1107").text(), "6553");
            ClickSmall(dialog, "1009");
            QTest::mouseClick(&Control<QRadioButton>(dialog, "1110"), Qt::LeftButton);
            ClickSmall(dialog, "1016");
            // Types 0 and then 9: the leading zero does not change the value, and home comes back
            // as 9.
            ClickSmall(dialog, "1015");
            ClickSmall(dialog, "1014");
            ClickSmall(dialog, "1");
        },
        [&] { return CUidCallInfoDlg::Run(nullptr, unitId, site, home); });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(unitId, 12345);
    EXPECT_EQ(site, 65535);
    EXPECT_EQ(home, 9);
}

// Returns one database for the whole run, filled on the first call; later calls find the groups
// and skip the filling. Tests must not change it, since they share it.
CEFJDatabase& SmallDialogsDatabase() {
    static CEFJDatabase database;
    if (database.m_groups.empty()) {
        // The order tells the sorts apart: by id the list would be alpha, North, Bravo, and by
        // character code Bravo, North, alpha, while the test expects alpha, Bravo, North.
        const struct {
            uint16_t id;
            const char* name;
        } groups[] = {{5, "North"}, {2, "alpha"}, {9, "Bravo"}};
        for (const auto& g : groups) {
            auto group = std::make_unique<CEFJ_GIDEntry>();
            group->m_strName = g.name;
            database.m_groups[g.id] = std::move(group);
        }
        const struct {
            uint16_t id;
            const char* name;
            uint16_t site;
            uint16_t home;
        } units[] = {{101, "Engine 1", 2, 3}, {7, "ambulance", 4, 5}};
        for (const auto& u : units) {
            auto unit = std::make_unique<CEFJ_UIDEntry>();
            unit->m_strName = u.name;
            unit->m_wSite = u.site;
            unit->m_wHome = u.home;
            database.m_units[u.id] = std::move(unit);
        }
    }
    return database;
}

// The groups by name without regard to case, the current one selected by
// its name's start; a choice ends the dialog with its id.
TEST(CGroupNameSelectDlgTest, ListsTheGroupsByNameAndTakesTheChosenOne) {
    CGroupNameSelectDlg dialog(9, SmallDialogsDatabase(), nullptr);
    auto& list = Control<QListWidget>(dialog, "1103");
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), "alpha");
    EXPECT_EQ(list.item(1)->text(), "Bravo");
    EXPECT_EQ(list.item(2)->text(), "North");
    // Id 9 is Bravo, which sorting puts in row 1; an id the database lacks selects nothing, row
    // -1.
    EXPECT_EQ(list.currentRow(), 1);
    CGroupNameSelectDlg unknown(77, SmallDialogsDatabase(), nullptr);
    EXPECT_EQ(Control<QListWidget>(unknown, "1103").currentRow(), -1);

    uint16_t groupId = 9;
    EXPECT_EQ(RunSmallDialog(
                  [](QWidget& dialog) {
                      auto& shown = Control<QListWidget>(dialog, "1103");
                      // Item rectangles are in viewport coordinates, so the click goes to the
                      // viewport and not to the list. One click on North is enough to end the
                      // dialog with id 5.
                      QTest::mouseClick(shown.viewport(), Qt::LeftButton, {},
                                        shown.visualItemRect(shown.item(2)).center());
                  },
                  [&groupId] { return CGroupNameSelectDlg::Run(groupId, SmallDialogsDatabase(), nullptr); }),
              IDOK);
    EXPECT_EQ(groupId, 5);
    EXPECT_EQ(RunSmallDialog(
                  [](QWidget& dialog) { ClickSmall(dialog, "2"); },
                  [&groupId] { return CGroupNameSelectDlg::Run(groupId, SmallDialogsDatabase(), nullptr); }),
              IDCANCEL);
    EXPECT_EQ(groupId, 5);
}

// A unit chosen by name brings its site and home; "Custom UID" opens the
// keypad with the selected unit and takes what it gives.
TEST(CUidNameSelectDlgTest, ChoosesAUnitOrTakesACustomOne) {
    uint16_t unitId = 101;
    uint16_t site = 0;
    uint16_t home = 0;
    EXPECT_EQ(
        RunSmallDialog(
            [](QWidget& dialog) {
                auto& list = Control<QListWidget>(dialog, "1104");
                EXPECT_EQ(list.currentItem()->text(), "Engine 1");
                // Row 0 is ambulance, id 7, whose site 4 and home 5 replace the zeros passed in.
                QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                                  list.visualItemRect(list.item(0)).center());
            },
            [&] { return CUidNameSelectDlg::Run(SmallDialogsDatabase(), nullptr, unitId, site, home); }),
        IDOK);
    EXPECT_EQ(unitId, 7);
    EXPECT_EQ(site, 4);
    EXPECT_EQ(home, 5);

    // Only the unit is reset: site and home still hold 4 and 5 from the run above. The keypad must
    // show site 2, so it is filled from the entry of unit 101, not from these variables.
    unitId = 101;
    EXPECT_EQ(
        RunSmallDialog(
            [](QWidget& dialog) {
                // Both the name list, 157, and the keypad it opens reach this lambda. In the list
                // 1005 is the "Custom UID" button; on the keypad it is the digit 1.
                if (dialog.objectName() == "157") {
                    ClickSmall(dialog, "1005");
                    return;
                }
                EXPECT_EQ(Control<QLineEdit>(dialog, "1106").text(), "101");
                EXPECT_EQ(Control<QLineEdit>(dialog, "1107").text(), "2");
                // The 0 is added to the 101 already in the field and gives 1010; site and home go
                // back as shown.
                ClickSmall(dialog, "1015");
                ClickSmall(dialog, "1");
            },
            [&] { return CUidNameSelectDlg::Run(SmallDialogsDatabase(), nullptr, unitId, site, home); }),
        IDOK);
    EXPECT_EQ(unitId, 1010);
    EXPECT_EQ(site, 2);
    EXPECT_EQ(home, 3);
}

}  // namespace
