/*
 * Checks the dialog that assigns channels to positions for a takeover. The fixture builds a card
 * table, and selections made in the two lists go into the dialog's working table. OK publishes
 * that table through the CTakeoverTable the dialog was given, which sends it as one packet. Mode 0
 * is Single, where each position has channels of its own; mode 1 is Multiple, where all the
 * selected positions share one set. Sent packets, posted notifications and message boxes are
 * captured, and the tests compare them with the selections.
 */
#include "runtime/ui/CTakeoverDlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "platform/CMessageBox.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/ui/CProgramTakeoverHost.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingServices.h"
#include "tests/support/CardTableTestUtil.h"
#include "tests/support/ScriptedMessageBoxes.h"

namespace {

using Bytes = std::vector<uint8_t>;

const char* const kSeventhPosition =
    "Too may positions selected. The maximum number of positionsthat may be selected is 6";
const char* const kEleventhChannel =
    "Too may channels selected. The maximum number of channelsthat may be selected is 10";

// Positions "Pos 01" .. "Pos 12" at card indexes 0x10.. and channels "Ch 01"
// .. "Ch 12" at 0x20.., plus a redundant pair "Main" (0x30) / "Main B"
// (0x31, the standby). This position is Pos 01.
class CTakeoverDlgTest : public ::testing::Test {
protected:
    // The two numbers of a definition form the card index: 1 and 11 give 0x1B for "Pos 12", 2 and
    // 4 give 0x24 for "Ch 05". The zero in names below ten keeps the sorted lists in index order,
    // so row 4 is channel 0x24.
    CTakeoverDlgTest() {
        for (uint16_t i = 0; i < 12; ++i) {
            AddCardDefinition<CPicInfo>(std::string(i < 9 ? "Pos 0" : "Pos ") + std::to_string(i + 1), 1, i);
        }
        for (uint16_t i = 0; i < 12; ++i) {
            AddCardDefinition<CTrcInfo>(std::string(i < 9 ? "Ch 0" : "Ch ") + std::to_string(i + 1), 2, i);
        }
        AddCardDefinition<CTrcInfo>("Main", 3, 0)->SetBackupName("Main B");
        AddCardDefinition<CTrcInfo>("Main B", 3, 1)->SetBackupName("Main");
        // Has to follow all the definitions and come before GetCard, which looks up the runtime
        // cards built here.
        TheCardTable().BuildCardTable(&TheCardTable());
        // The standby state belongs to the runtime card, so it cannot be set on the definition
        // above.
        dynamic_cast<CRtTrcInfo*>(TheCardTable().GetCard(0x31))->SetStandby(1);
        ThePositionState().SetOwnAddress(0x10);
    }

    QListWidget& Positions(QWidget& d) { return Control<QListWidget>(d, "1020"); }
    QListWidget& Channels(QWidget& d) { return Control<QListWidget>(d, "1022"); }
    // The operator picks (or drops) a row.
    static void Pick(QListWidget& list, int row, bool on = true) { list.item(row)->setSelected(on); }
    // Rows come out in ascending order, however they were picked.
    static std::vector<int> Selected(QListWidget& list) {
        std::vector<int> rows;
        for (int row = 0; row < list.count(); ++row) {
            if (list.item(row)->isSelected()) {
                rows.push_back(row);
            }
        }
        return rows;
    }
    std::vector<std::string> Asked() const {
        std::vector<std::string> texts;
        for (const CMessageRequest& r : m_host->Asked()) {
            texts.push_back(r.text);
        }
        return texts;
    }

    CPositionRuntimeGuard m_globals;
    CCapturingTxThread m_tx;
    CRecordingServices m_posted;
    // Has to be declared before m_scope, which is initialised with it.
    std::shared_ptr<CScriptedMessageBoxHost> m_host = MakeScriptedMessageBoxHost();
    CMessageBox::Scope m_scope{m_host};
    CTakeoverTable m_table;
};

TEST_F(CTakeoverDlgTest, ListsPositionsAndChannelsAndShowsTheStoredTable) {
    // Stored: Multiple, mute, Pos 02 and Pos 03 with channels Ch 02 and Main.
    m_table.StorePacket(Bytes{0x80, 0x00, 0x00, 0x11, 90,   0x00, 22,   1, 0, 1, 0,    2, 0,    0x11, 0,
                              2,    0,    0x21, 0,    0x30, 0,    0x12, 0, 2, 0, 0x21, 0, 0x30, 0});
    CTakeoverDlg dialog(m_table);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("150"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Channel Position Takeover"));
    EXPECT_EQ(Control<QLabel>(dialog, "1010").text(), QStringLiteral("Channel Position Takeover"));
    EXPECT_EQ(Control<QRadioButton>(dialog, "1017").text(), QStringLiteral("Single"));
    EXPECT_EQ(Control<QPushButton>(dialog, "1005").text(), QStringLiteral("Clear All"));
    ExpectNamedControls(dialog);

    ASSERT_EQ(Positions(dialog).count(), 12);
    EXPECT_EQ(Positions(dialog).item(0)->text(), QStringLiteral("Pos 01"));
    EXPECT_EQ(Positions(dialog).item(0)->data(Qt::UserRole).toUInt(), 0x10U);
    // The standby of the pair is not listed; names sort as the list box sorts.
    ASSERT_EQ(Channels(dialog).count(), 13);
    EXPECT_EQ(Channels(dialog).item(12)->text(), QStringLiteral("Main"));
    EXPECT_TRUE(Control<QRadioButton>(dialog, "1018").isChecked());
    EXPECT_TRUE(Control<QCheckBox>(dialog, "1023").isChecked());
    // Rows count from 0, so Pos 02 and Pos 03 are rows 1 and 2; "Main" sorts behind the twelve
    // "Ch" names and is row 12.
    EXPECT_EQ(Selected(Positions(dialog)), (std::vector<int>{1, 2}));
    EXPECT_EQ(Selected(Channels(dialog)), (std::vector<int>{1, 12}));
}

TEST_F(CTakeoverDlgTest, ASeventhPositionOrEleventhChannelIsUndoneWithItsMessage) {
    CTakeoverDlg dialog(m_table);
    QTest::mouseClick(&Control<QRadioButton>(dialog, "1018"), Qt::LeftButton);
    dialog.show();
    ASSERT_EQ(dialog.GetMode(), 1);
    // No answer is queued for these six picks, as none of them should raise a box.
    for (int row = 0; row < 6; ++row) {
        Pick(Positions(dialog), row);
    }
    // Queued before the pick, because the box comes up while the selection is being changed.
    m_host->SetNextAnswer(IDOK);
    Pick(Positions(dialog), 6);
    EXPECT_EQ(Asked(), (std::vector<std::string>{kSeventhPosition}));
    // The refused row is deselected again and the six earlier ones stay as they were.
    EXPECT_EQ(Selected(Positions(dialog)), (std::vector<int>{0, 1, 2, 3, 4, 5}));

    for (int row = 0; row < 10; ++row) {
        Pick(Channels(dialog), row);
    }
    m_host->SetNextAnswer(IDOK);
    Pick(Channels(dialog), 10);
    EXPECT_EQ(Asked(), (std::vector<std::string>{kSeventhPosition, kEleventhChannel}));
    EXPECT_EQ(Selected(Channels(dialog)).size(), 10U);
    EXPECT_FALSE(Channels(dialog).item(10)->isSelected());

    // OK blocks the ten channels at the six positions (72 words).
    QTest::mouseClick(&Control<QPushButton>(dialog, "1"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), IDOK);
    ASSERT_EQ(m_tx.m_packets.size(), 1U);
    // Each position takes two words plus one for each channel: 6 * (2 + 10) = 72. With three
    // leading words that is 75 words, so the length byte is 150.
    EXPECT_EQ(m_tx.m_packets[0][6], 2 * (3 + 72));
}

TEST_F(CTakeoverDlgTest, SingleModeKeepsEachPositionsChannels) {
    CTakeoverDlg dialog(m_table);
    dialog.show();
    ASSERT_EQ(dialog.GetMode(), 0);
    Pick(Positions(dialog), 0);  // A = Pos 01
    Pick(Channels(dialog), 4);
    Pick(Channels(dialog), 5);
    // Picking a second position replaces the first in the list instead of adding to it, and files
    // the channels shown so far under the position being left.
    Pick(Positions(dialog), 1);  // B = Pos 02: A's channels are kept
    EXPECT_EQ(Selected(Positions(dialog)), (std::vector<int>{1}));
    EXPECT_EQ(dialog.GetCurrentRow(), 1);
    // Rows 4 and 5 are channels 0x24 and 0x25. B has no entry yet, as it has no channels.
    EXPECT_EQ(dialog.GetWorkingTable(), (CTakeoverMap{{0x10, {0x24, 0x25}}}));
    EXPECT_TRUE(Selected(Channels(dialog)).empty());
    Pick(Channels(dialog), 6);
    // Files row 6 under B in the same way; it comes back as 0x26 in the packet below.
    Pick(Positions(dialog), 0);  // back to A: its channels are shown
    EXPECT_EQ(Selected(Channels(dialog)), (std::vector<int>{4, 5}));

    Control<QCheckBox>(dialog, "1023").setChecked(true);
    QTest::mouseClick(&Control<QPushButton>(dialog, "1"), Qt::LeftButton);
    // The table, then the level commands of this position's two muted channels.
    ASSERT_EQ(m_tx.m_packets.size(), 3U);
    // The entries take (2 + 2) + (2 + 1) = 7 words, so the length byte is 2 * (3 + 7) = 20, or
    // 0x14.
    EXPECT_EQ(m_tx.m_packets[0],
              (Bytes{0x80, 0x00, 0x00, 0x10, 0x5A, 0x00, 0x14, 0,    0, 1, 0, 2,    0, 0x10,
                     0,    2,    0,    0x24, 0,    0x25, 0,    0x11, 0, 1, 0, 0x26, 0}));
    // This position is A: its two channels are taken over and muted.
    EXPECT_EQ(dynamic_cast<CRtTrcInfo*>(TheCardTable().GetCard(0x24))->IsTakenOver(), 1);
    // Channel 0x26 was taken for Pos 02, which is not this position, so it is not marked here.
    EXPECT_EQ(dynamic_cast<CRtTrcInfo*>(TheCardTable().GetCard(0x26))->IsTakenOver(), 0);
    EXPECT_TRUE(dialog.GetWorkingTable().empty());
}

TEST_F(CTakeoverDlgTest, SingleModeShowsTheChannelsOfTheListedPositionOnly) {
    // Stored: Single, Pos 09 (not a position card here: 0x40) with Ch 02,
    // then Pos 02 (0x11) with Ch 03.
    m_table.StorePacket(Bytes{0x80, 0x00, 0x00, 0x11, 90,   0x00, 20,   0, 0, 1, 0,    2, 0,
                              0x40, 0,    1,    0,    0x21, 0,    0x11, 0, 1, 0, 0x22, 0});
    CTakeoverDlg dialog(m_table);
    dialog.show();
    ASSERT_EQ(dialog.GetMode(), 0);
    // The entry for 0x40 has no row in the list. The dialog goes on to the next entry, and Ch 02
    // must not show up among the channels of Pos 02.
    EXPECT_EQ(Selected(Positions(dialog)), (std::vector<int>{1}));
    EXPECT_EQ(Selected(Channels(dialog)), (std::vector<int>{2}));
}

TEST_F(CTakeoverDlgTest, ClearAllThenOkSendsAnEmptyTableThatStopsTheFlashing) {
    m_table.Publish({{0x10, {0x20}}}, 1, 0);
    // Publishing has itself sent a packet and posted notifications; both records are cleared so
    // that the checks below see only what OK does.
    m_tx.m_packets.clear();
    m_posted.Clear();
    CTakeoverDlg dialog(m_table);
    dialog.show();
    EXPECT_EQ(Selected(Positions(dialog)), (std::vector<int>{0}));
    QTest::mouseClick(&Control<QPushButton>(dialog, "1005"), Qt::LeftButton);
    EXPECT_TRUE(Selected(Positions(dialog)).empty());
    EXPECT_TRUE(Selected(Channels(dialog)).empty());
    QTest::mouseClick(&Control<QPushButton>(dialog, "1"), Qt::LeftButton);
    ASSERT_EQ(m_tx.m_packets.size(), 1U);
    EXPECT_EQ(m_tx.m_packets[0], (Bytes{0x80, 0x00, 0x00, 0x10, 0x5A, 0x00, 0x06, 1, 0, 0, 0, 0, 0}));
    // The mark is lifted and every takeover key is told to stop flashing.
    EXPECT_EQ(m_posted.Calls(), (std::vector<std::string>{"P32854:32", "P32853:0"}));
}

TEST_F(CTakeoverDlgTest, ATableTooLargeForOnePacketIsRefusedAndTheDialogStays) {
    CTakeoverDlg dialog(m_table);
    dialog.show();
    // Single mode limits no positions: eleven with ten channels each need
    // 132 entry words, more than the 121 of one packet.
    for (int row = 0; row < 11; ++row) {
        // Makes this row the current position, so the ten channels picked next are filed under it.
        Pick(Positions(dialog), row);
        for (int channel = 0; channel < 10; ++channel) {
            Pick(Channels(dialog), channel);
        }
    }
    m_host->SetNextAnswer(IDOK);
    QTest::mouseClick(&Control<QPushButton>(dialog, "1"), Qt::LeftButton);
    // 11 * (2 + 10) = 132. The working table survives the refusal, so the operator can shorten it
    // and try again.
    EXPECT_EQ(CTakeoverTable::EntryWords(dialog.GetWorkingTable()), 132U);
    ASSERT_EQ(Asked().size(), 1U);
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(m_tx.m_packets.empty());
    // Starts as zeros and is filled from the table; a refused OK must not have stored anything
    // there.
    std::array<uint8_t, CTakeoverTable::kPacketSize> stored{};
    m_table.CopyPacket(stored);
    EXPECT_EQ(stored, (std::array<uint8_t, CTakeoverTable::kPacketSize>{}));

    // Dropping the last position's channels makes it fit (120 words).
    Pick(Positions(dialog), 10);
    for (int channel = 0; channel < 10; ++channel) {
        Pick(Channels(dialog), channel, false);
    }
    QTest::mouseClick(&Control<QPushButton>(dialog, "1"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), IDOK);
    ASSERT_FALSE(m_tx.m_packets.empty());
    // The eleventh position now has no channels and drops out altogether. If it still took its two
    // words, the total would be 122 and again one too many; without it 10 * 12 = 120 fits, and the
    // length byte is 246.
    EXPECT_EQ(m_tx.m_packets[0][6], 2 * (3 + 120));
}

TEST_F(CTakeoverDlgTest, CancelSendsNothingAndTheKeyRunsTheDialogThroughTheModalSeam) {
    CProgramTakeoverHost services;
    m_table.StorePacket(Bytes{0x80, 0x00, 0x00, 0x11, 90, 0x00, 6, 0, 0, 0, 0, 0, 0});
    // Selects a row before pressing Cancel, so that there is a change to be thrown away.
    auto host = std::make_shared<CRunningHost>([](QWidget& d) {
        Control<QListWidget>(d, "1020").item(2)->setSelected(true);
        QTest::mouseClick(&Control<QPushButton>(d, "2"), Qt::LeftButton);
    });
    // Installed on top of the fixture's own scope, so that for the rest of this test dialogs go to
    // the host that runs them.
    CMessageBox::Scope scope(host);
    EXPECT_EQ(services.RunTakeoverDialog(), IDCANCEL);
    ASSERT_EQ(host->m_asked.size(), 1U);
    EXPECT_EQ(host->m_asked[0].dialogId, 150);
    EXPECT_TRUE(m_tx.m_packets.empty());
}

}  // namespace
