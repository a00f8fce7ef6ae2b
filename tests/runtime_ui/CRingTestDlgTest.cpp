/*
 * Checks the dialog that tries out the ring sounds. A capturing transmit thread keeps the packets,
 * and the tests read opcode and data bytes from them. The level goes out as soon as the dialog is
 * constructed, a tone packet follows when the test is started, and closing sends the tone off. The
 * capture therefore has to exist before the dialog does.
 */
#include "runtime/ui/CRingTestDlg.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include "runtime/core/device/CToneGenerator.h"
#include "runtime/keys/audio/SpeakerLevels.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CPositionRuntimeGuard.h"

namespace {

// Index of the opcode byte within a captured packet.
constexpr size_t kRingOpcodeAt = 4;

// The opcodes of the packets sent, in order.
std::vector<int> RingTestOpcodes(const CCapturingTxThread& tx) {
    std::vector<int> opcodes;
    for (const auto& packet : tx.m_packets) {
        // at() throws on a packet too short to hold an opcode, instead of reading past its end.
        opcodes.push_back(packet.at(kRingOpcodeAt));
    }
    return opcodes;
}

TEST(RingTestDlgTest, OpensAtTwentyPercentAndEveryCloseStopsTheSound) {
    CPositionRuntimeGuard runtime;
    CCapturingTxThread tx;
    CToneGenerator tones;
    CRingTestDlg dialog(tones);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("142"));
    EXPECT_EQ(Control<QComboBox>(dialog, "1313").count(), 12);
    EXPECT_EQ(Control<QComboBox>(dialog, "1313").itemText(11), QStringLiteral("Ring Sound 12"));
    EXPECT_EQ(Control<QComboBox>(dialog, "1316").count(), 11);
    EXPECT_EQ(Control<QComboBox>(dialog, "1316").itemText(10), QStringLiteral("Monitor 10"));
    // The ring speaker (code 19) at the level byte of 20 %, at once.
    ASSERT_EQ(tx.m_packets.size(), 1U);
    const std::vector<uint8_t>& level = tx.m_packets[0];
    EXPECT_EQ(level.at(kRingOpcodeAt), 84);
    // The shift drops the low three bits, so the value in the upper five is compared: 0 here,
    // kToneOff when the dialog closes.
    EXPECT_EQ(level.at(5) >> 3, 0);
    ASSERT_EQ(level.size(), 9U);
    EXPECT_EQ(level[7], 19);
    EXPECT_EQ(level[8], VolumeToLevelCode(20, 0, 100));

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Drops the level packet sent on opening, so that the list below holds nothing but what the
    // button sent.
    tx.m_packets.clear();
    QTest::mouseClick(&Control<QPushButton>(dialog, "1008"), Qt::LeftButton);
    EXPECT_TRUE(dialog.IsRunning());
    EXPECT_EQ(Control<QPushButton>(dialog, "1008").text(), QStringLiteral("Stop"));
    EXPECT_FALSE(Control<QComboBox>(dialog, "1313").isEnabled());
    EXPECT_EQ(RingTestOpcodes(tx), std::vector<int>{CToneGenerator::kToneOpcode});

    // Escape leaves no test sound on: it does what OK does.
    tx.m_packets.clear();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.IsRunning());
    // Fatal when nothing was sent, because front() of an empty vector is undefined.
    ASSERT_FALSE(tx.m_packets.empty());
    EXPECT_EQ(tx.m_packets.front().at(kRingOpcodeAt), CToneGenerator::kToneOpcode);
    EXPECT_EQ(tx.m_packets.front().at(5) >> 3, CToneGenerator::kToneOff);
}

}  // namespace
