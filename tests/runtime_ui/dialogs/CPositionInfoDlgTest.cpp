/*
 * Checks what the position info dialog reads from the global position runtime: the state text, the
 * place and name of the card, and the role boxes. The runtime guard comes first in both tests, and
 * state, address and role are set before a dialog is built, since the controls are read right
 * after construction. The running case goes through the modal Run with a host that clicks inside
 * the dialog; the others build the dialog and read it without running it.
 */
#include "runtime/ui/dialogs/CPositionInfoDlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "model/cards/CPicInfo.h"
#include "platform/CMessageBox.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CardTableTestUtil.h"

namespace {

std::string PositionInfoText(QWidget& dialog, const char* id) {
    return Control<QLineEdit>(dialog, id).text().toStdString();
}

// Outside Running the position is "Unknown" without cage, slot or role.
TEST(CPositionInfoDlgTest, AnyStateButRunningShowsItsTextAndUnknown) {
    CPositionRuntimeGuard runtime;
    // Indexed by the state number, so the order of the entries matters: state 9 reads "Demo Mode",
    // 8 "System Start Up" and 11 the empty text.
    const char* const expected[] = {"Starting Local Initialization",
                                    "CIC Logon",
                                    "PIC Logon",
                                    "PIC Not Responding",
                                    "SCP/TSCP Arbitration",
                                    "Waiting For Initialization",
                                    "Initializing QEL",
                                    "Completing Local Initialization",
                                    "System Start Up",
                                    "Demo Mode",
                                    "",
                                    ""};
    // The role is set on purpose: box 1009 must still be unchecked below, which shows that the
    // state and not a missing role keeps it clear.
    ThePositionRuntime().PositionState().SetTemporaryScp();
    for (int state : {0, 9, 8, 11}) {
        ThePositionRuntime().PositionState().SetState(state);
        CPositionInfoDlg dialog(nullptr, ThePositionRuntime());
        EXPECT_EQ(PositionInfoText(dialog, "1007"), expected[state]) << state;
        EXPECT_EQ(PositionInfoText(dialog, "1218"), "Unknown");
        EXPECT_EQ(PositionInfoText(dialog, "1004"), "");
        EXPECT_EQ(PositionInfoText(dialog, "1005"), "");
        EXPECT_FALSE(Control<QCheckBox>(dialog, "1009").isChecked());
    }
}

// Running: name, cage and slot counted from 1, the role; a click on a box
// changes nothing; "Versions" opens 131.
TEST(CPositionInfoDlgTest, RunningShowsThePlaceAndTheRoleWhichCannotBeChanged) {
    CPositionRuntimeGuard runtime;
    CPositionState& state = ThePositionRuntime().PositionState();
    AddCardDefinition<CPicInfo>("Dispatch 1", 3, 4);
    TheCardTable().BuildCardTable(&TheCardTable());
    // Address 0x0034 is the place 3, 4 of the card defined above, which is how the dialog finds
    // "Dispatch 1". Counted from 1, the same place is shown as 4 and 5.
    state.SetOwnAddress(0x0034);
    state.SetState(PS_RUNNING);
    state.SetTemporaryScp();
    std::vector<CMessageRequest> asked;
    {
        CRunningHost host([](QWidget& dialog) {
            // The click on 1239 further down opens 131 and enters this lambda a second time;
            // pressing its button 1 lets that click return.
            if (dialog.objectName() == "131") {
                QTest::mouseClick(&Control<QPushButton>(dialog, "1"), Qt::LeftButton);
                return;
            }
            EXPECT_EQ(PositionInfoText(dialog, "1007"), "Running");
            EXPECT_EQ(PositionInfoText(dialog, "1218"), "Dispatch 1");
            EXPECT_EQ(PositionInfoText(dialog, "1004"), "4");
            EXPECT_EQ(PositionInfoText(dialog, "1005"), "5");
            auto& temporary = Control<QCheckBox>(dialog, "1009");
            EXPECT_TRUE(temporary.isChecked());
            EXPECT_FALSE(Control<QCheckBox>(dialog, "1008").isChecked());
            QTest::mouseClick(&temporary, Qt::LeftButton);
            EXPECT_TRUE(temporary.isChecked());
            auto& active = Control<QCheckBox>(dialog, "1010");
            QTest::mouseClick(&active, Qt::LeftButton);
            EXPECT_FALSE(active.isChecked());
            QTest::mouseClick(&Control<QPushButton>(dialog, "1239"), Qt::LeftButton);
            QTest::mouseClick(&Control<QPushButton>(dialog, "1"), Qt::LeftButton);
        });
        CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));
        EXPECT_EQ(CPositionInfoDlg::Run(nullptr, ThePositionRuntime()), IDOK);
        // Copied out because the host and its list end with this block. Entry 0 is the info dialog
        // itself, entry 1 the dialog 131 it opened.
        asked = host.m_asked;
    }
    ASSERT_EQ(asked.size(), 2U);
    EXPECT_EQ(asked[1].dialogId, 131);

    state.ClearTemporaryScp();
    state.SetScp();
    // Box 1010 follows this field: it was clear in the run above and is checked once the field is
    // 1.
    state.m_nScpActive = 1;
    CPositionInfoDlg dialog(nullptr, ThePositionRuntime());
    EXPECT_TRUE(Control<QCheckBox>(dialog, "1008").isChecked());
    EXPECT_FALSE(Control<QCheckBox>(dialog, "1009").isChecked());
    EXPECT_TRUE(Control<QCheckBox>(dialog, "1010").isChecked());
}

}  // namespace
