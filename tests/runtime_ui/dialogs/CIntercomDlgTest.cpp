/*
 * Holds, slides off and releases the Talk button of the real intercom dialog and checks the
 * packets and key calls that result. CPosVolStore owns the dialog and gets it from the installed
 * intercom host, here CIntercomTestHost, which also collects operator messages. Packets end up in
 * a capturing transmit thread and key calls in a recording host, so a talk can be followed from
 * the press to its stop. The hosts must be in place before the store shows the dialog and must
 * outlive it, because a dialog that goes away while talking still sends its stop.
 */
#include "runtime/ui/dialogs/CIntercomDlg.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include "model/cards/CPicInfo.h"
#include "model/cards/CTrcInfo.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/audio/CPosVolStore.h"
#include "runtime/keys/audio/CPositionIntercomHndlr.h"
#include "runtime/keys/core/COperatorMessageHost.h"
#include "runtime/keys/core/OwnPositionCard.h"
#include "runtime/keys/radio/CTransmitHndlr.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingKeyHost.h"
#include "tests/support/CardTableTestUtil.h"
#include "tests/support/HexText.h"

namespace {

// The program's intercom dialog for the store, and every operator message.
class CIntercomTestHost : public CIntercomHost, public COperatorMessageHost {
public:
    // Registers this object with two global hooks; the destructor sets both back to null, so that
    // neither keeps a pointer to a destroyed host.
    CIntercomTestHost() {
        InstallIntercomHost(this);
        InstallOperatorMessageHost(this);
    }
    ~CIntercomTestHost() override {
        InstallOperatorMessageHost(nullptr);
        InstallIntercomHost(nullptr);
    }
    // Hands the real window to the store, which owns it from then on.
    std::unique_ptr<CIntercomDialogWindow> CreateIntercomDialog(CPosVolStore& owner) override {
        return MakeIntercomWindow(owner);
    }
    void ShowOperatorMessage(int code) override { messages.push_back(code); }
    std::vector<int> messages;
};

class CIntercomDlgTest : public testing::Test {
protected:
    // The own address 0x0034 is that of "Dispatch 1", defined with 3 and 4, which makes it the own
    // position. The cards must be in the table before the store opens the dialog that lists them.
    CIntercomDlgTest() {
        ThePositionRuntime().PositionState().SetOwnAddress(0x0034);
        AddCardDefinition<CPicInfo>("Dispatch 1", 3, 4);
        AddCardDefinition<CPicInfo>("Dispatch 2", 1, 2);
        AddCardDefinition<CPicInfo>("Dispatch 3", 2, 5);
        AddCardDefinition<CTrcInfo>("Fire", 1, 5);
        TheCardTable().BuildCardTable(&TheCardTable());
        m_store = std::make_unique<CPosVolStore>();
        m_store->ShowIntercomDlg(10, 20);
        // Borrowed from the store, and null if no dialog came up; the tests therefore assert it
        // before use.
        m_dialog = ShownWindow<CIntercomDlg>();
    }
    // Takes the dialog down while the hosts and the packet capture are still alive.
    ~CIntercomDlgTest() override { m_store.reset(); }

    // Empties the capture as it reads, so a call returns just the packets sent since the last one.
    std::vector<std::string> Sent() {
        std::vector<std::string> packets;
        for (const auto& packet : m_tx.m_packets) {
            packets.push_back(HexText(packet));
        }
        m_tx.m_packets.clear();
        return packets;
    }
    // Builds the expected packet text: destination, own address 00 34, then 08 for start or 00 for
    // stop, and the audio slot as two hex digits. With a slot of 0x0A, Talk("00 25", 1) gives "00
    // 25 00 34 07 08 01 0A".
    std::string Talk(const char* destination, int state) const {
        char slot[3];
        std::snprintf(slot, sizeof slot, "%02X", GetOwnPositionCard()->GetAudioSlot(1));
        return std::string(destination) + " 00 34 07 0" + (state != 0 ? "8" : "0") + " 01 " + slot;
    }
    // Press and release are separate because the talk lasts as long as the button is held.
    void Press() { QTest::mousePress(&Control<QPushButton>(*m_dialog, "1113"), Qt::LeftButton); }
    void Release() { QTest::mouseRelease(&Control<QPushButton>(*m_dialog, "1113"), Qt::LeftButton); }

    CPositionRuntimeGuard m_runtime;
    CCapturingTxThread m_tx;
    CRecordingKeyHost m_keys;
    CIntercomTestHost m_host;
    std::unique_ptr<CPosVolStore> m_store;
    CIntercomDlg* m_dialog = nullptr;
};

// The store's dialog lists the other positions, the last one first; Talk
// held with two selected talks to both and tells the audio distribution
// keys once, its release stops both.
TEST_F(CIntercomDlgTest, TalkHeldTalksToEverySelectedPositionAndItsReleaseStopsThem) {
    ASSERT_NE(m_dialog, nullptr);
    EXPECT_EQ(m_dialog->objectName(), "165");
    EXPECT_EQ(m_dialog->pos(), QPoint(10, 20));
    auto& list = Control<QListWidget>(*m_dialog, "1111");
    // Two rows for four cards: the own position is left out, and so is "Fire", which is not a
    // position.
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), "Dispatch 3");
    EXPECT_EQ(list.item(1)->text(), "Dispatch 2");

    // "1005" selects all rows; "1112" further down clears the selection.
    QTest::mouseClick(&Control<QPushButton>(*m_dialog, "1005"), Qt::LeftButton);
    EXPECT_EQ(list.selectedItems().size(), 2);
    m_keys.Clear();
    Press();
    EXPECT_TRUE(m_dialog->IsTalking());
    EXPECT_EQ(PosIntercomTalking(), 1);
    // One packet for each selected position, in list order: 00 25 is "Dispatch 3" (2, 5) and 00 12
    // is "Dispatch 2" (1, 2). The key call below comes once, not once per position.
    EXPECT_EQ(Sent(), (std::vector<std::string>{Talk("00 25", 1), Talk("00 12", 1)}));
    EXPECT_EQ(m_keys.Calls(), (std::vector<std::string>{"H68:3,0"}));
    m_keys.Clear();
    Release();
    EXPECT_FALSE(m_dialog->IsTalking());
    EXPECT_EQ(PosIntercomTalking(), 0);
    EXPECT_EQ(Sent(), (std::vector<std::string>{Talk("00 25", 0), Talk("00 12", 0)}));
    EXPECT_EQ(m_keys.Calls(), (std::vector<std::string>{"H68:4,0"}));
    EXPECT_TRUE(m_host.messages.empty());

    QTest::mouseClick(&Control<QPushButton>(*m_dialog, "1112"), Qt::LeftButton);
    EXPECT_TRUE(list.selectedItems().isEmpty());
    QTest::mouseClick(&Control<QPushButton>(*m_dialog, "1"), Qt::LeftButton);
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_EQ(m_store->IsDialogShown(), 0);
}

// With nothing selected, or while a channel transmits, Talk shows its
// message once and neither the press nor the release sends anything.
TEST_F(CIntercomDlgTest, TalkRefusedWithoutSelectionOrWhileTransmittingSendsNothing) {
    ASSERT_NE(m_dialog, nullptr);
    Press();
    Release();
    // The press alone brings the message; a release after a refused press adds nothing.
    EXPECT_EQ(m_host.messages, std::vector<int>{1203});
    EXPECT_TRUE(Sent().empty());

    // With a position selected, the refusal below can only come from the transmitting channel.
    Control<QListWidget>(*m_dialog, "1111").item(1)->setSelected(true);
    // Index 0x15 is the "Fire" card, defined with 1 and 5.
    auto* trc = dynamic_cast<CRtTrcInfo*>(TheCardTable().CardsByIndex().at(0x15));
    ASSERT_NE(trc, nullptr);
    CTransmitHndlr transmit;
    CTrcTransmitState state = trc->GetTransmitState();
    // A handler in the transmit state is what makes the channel count as transmitting.
    state.m_pHandler = &transmit;
    trc->SetTransmitState(state);
    m_host.messages.clear();
    Press();
    Release();
    // The handler is a local variable, so the card must drop the pointer before the test ends.
    state.m_pHandler = nullptr;
    trc->SetTransmitState(state);
    EXPECT_EQ(m_host.messages, std::vector<int>{506});
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(PosIntercomTalking(), 0);
}

// Talk stays held while the finger slides off the button and back; only
// the real release ends the talk.
TEST_F(CIntercomDlgTest, SlidingOffTalkKeepsTalking) {
    ASSERT_NE(m_dialog, nullptr);
    Control<QListWidget>(*m_dialog, "1111").item(0)->setSelected(true);
    auto& talk = Control<QPushButton>(*m_dialog, "1113");
    Press();
    // Off the button, back on and off again. A Qt button emits released and pressed when a held
    // pointer crosses its edge, so a talk tied to those signals alone would stop and restart here.
    for (const QPoint at : {QPoint(-50, -50), talk.rect().center(), QPoint(-50, -50)}) {
        // Built by hand so that the move carries the left button as still held.
        QMouseEvent move(QEvent::MouseMove, at, talk.mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&talk, &move);
    }
    EXPECT_TRUE(m_dialog->IsTalking());
    // Exactly one start packet; a stop or a restart on the way would have added more.
    EXPECT_EQ(Sent(), std::vector<std::string>{Talk("00 25", 1)});
    Release();
    EXPECT_FALSE(m_dialog->IsTalking());
    EXPECT_EQ(Sent(), std::vector<std::string>{Talk("00 25", 0)});
}

// Hidden or gone while Talk is held, the dialog ends the talk.
TEST_F(CIntercomDlgTest, HidingOrDestroyingTheDialogWhileTalkingEndsTheTalk) {
    ASSERT_NE(m_dialog, nullptr);
    Control<QListWidget>(*m_dialog, "1111").item(0)->setSelected(true);
    Press();
    EXPECT_EQ(Sent(), std::vector<std::string>{Talk("00 25", 1)});
    // No mouse release comes: hiding the dialog has to send the stop itself.
    m_store->HideIntercomDlg();
    EXPECT_EQ(Sent(), std::vector<std::string>{Talk("00 25", 0)});
    EXPECT_EQ(PosIntercomTalking(), 0);

    m_store->ShowIntercomDlg(10, 20);
    // Works through the same pointer and without selecting again, so the window and its selection
    // must survive being hidden.
    Press();
    EXPECT_EQ(Sent().size(), 1U);
    // Destroys the dialog in the middle of a talk. m_dialog dangles from here on and must not be
    // used; the second reset in the fixture's destructor finds the store empty and does nothing.
    m_store.reset();
    EXPECT_EQ(Sent(), std::vector<std::string>{Talk("00 25", 0)});
    EXPECT_EQ(PosIntercomTalking(), 0);
}

}  // namespace
