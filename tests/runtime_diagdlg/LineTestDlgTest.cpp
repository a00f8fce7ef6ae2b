/*
 * Drives the diagnostic dialogs for the phone lines of the QPL and QTI cards through their own
 * controls, without a real card. A test builds a dialog on a card from the table, clicks controls
 * found by id, and compares the bytes it sent as hex text. It then plays the card by delivering a
 * reply, or calls OnTimeout() in place of waiting. The dialogs share one LineTestReplySlot, which
 * names the dialog awaiting an answer and must be empty again once that dialog is done. Message
 * box answers and callbacks for nested dialogs go into m_script before the click that needs them.
 */
#include <fstream>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>

#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "runtime/diag/dialogs/CAdvancedDiagDlg.h"
#include "runtime/diag/dialogs/CAppDiagTestDialogs.h"
#include "runtime/diag/dialogs/CDiagHelpDlg.h"
#include "runtime/diag/dialogs/CLineCardDiagDlg.h"
#include "runtime/diag/dialogs/CQtiLoopTestDlg.h"
#include "runtime/diag/dialogs/CSideToneTestDlg.h"
#include "runtime/diag/dialogs/CSrcDstResultDlg.h"
#include "runtime/diag/dialogs/CSrcDstTestDlg.h"
#include "tests/runtime_diagdlg/CardTestUtil.h"
#include "tests/runtime_diagdlg/DiagDialogFixture.h"

namespace {

// An address holds the two numbers given to AddCardDefinition in its nibbles, so 0 and 8 give
// 0x08. The card list prints both one higher, which makes this card 1/9.
constexpr uint16_t kLineQpl = 0x08;
constexpr uint16_t kLineQti = 0x09;
// As the cards send it: their hardware id in the top bits.
constexpr uint16_t kLineQplSource = 0x8008;
constexpr uint16_t kLineQtiSource = 0x9009;

// Beside the fixture's cards: the QPL "LINES 1-4" at 0x08 and the QTI
// "TRUNKS" at 0x09, their lines named.
class LineTestDlgTest : public DiagDialogFixture {
protected:
    LineTestDlgTest() {
        m_services.tests = &m_tests;
        auto* qpl = AddCardDefinition<CQplInfo>("LINES 1-4", 0, 8);
        auto* qti = AddCardDefinition<CQtiInfo>("TRUNKS", 0, 9);
        for (int line = 0; line < 4; ++line) {
            // Names are set for lines counted from 1, while dialog rows and packets count from 0:
            // PHONE 1 is row 0 and goes out as 00.
            qpl->SetLineName("PHONE " + std::to_string(line + 1), line + 1);
            qti->SetLineName("TRUNK " + std::to_string(line + 1), line + 1);
        }
        TheCardTable().BuildCardTable(&TheCardTable());
        State().SetOwnAddress(kOwnAddress);
    }
    // The dialogs are locals of the test body and are gone by now, so a window still in the slot
    // would be a dangling pointer carried into the next test.
    ~LineTestDlgTest() override { EXPECT_EQ(LineTestReplySlot.GetWindow(), nullptr); }

    // Hands the dialog a reply as if the card had sent it. Sub-type 3, the loop start answer,
    // travels under message 1058 and the other line tests under 1057, so the sub-type alone picks
    // the message.
    static void LineReply(QWidget& dialog, uint16_t source, uint8_t subType, std::vector<uint8_t> payload) {
        DeliverReply(dialog, LineTestReplySlot, subType == 3 ? 1058 : 1057, source, 0x9D, subType,
                     std::move(payload));
    }
    // Replaces the selection instead of adding to it. Rows count from 0 and must exist, because
    // topLevelItem() returns null for a row out of range.
    static void SelectLines(QWidget& dialog, std::initializer_list<int> lines) {
        auto& list = Control<QTreeWidget>(dialog, "1004");
        list.clearSelection();
        for (int line : lines) {
            list.topLevelItem(line)->setSelected(true);
        }
    }
    // The stream is a temporary, so the file is flushed and closed before the call returns and a
    // dialog opened next reads the whole text. The errhelp folder must already exist, as ofstream
    // creates no folders.
    void WriteHelp(const std::string& name, const std::string& text) {
        std::ofstream(m_temp / "program" / "errhelp" / name, std::ios::binary) << text;
    }

    // Built from the base class's m_services, which exists before this member does. The
    // constructor body then links the two by storing this object's address in m_services.tests.
    CAppDiagTestDialogs m_tests{m_services};
};

// Rows 0, 2 and 3 are chosen so that the run has to skip row 1. Each result, whether an answer or
// a timeout, is what sends the packet for the next line, and the last one ends the run.
TEST_F(LineTestDlgTest, AnAutomaticSideToneTestTakesTheLinesInTurnAndASilentOneTimesOut) {
    CSideToneTestDlg dialog(nullptr, m_services, Card(kLineQpl), false);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("QPL Side Tone Test"));
    EXPECT_EQ(Control<QLabel>(dialog, "1296").text(), QStringLiteral("PHONE 1"));
    EXPECT_EQ(Control<QLabel>(dialog, "1216").text(), QStringLiteral("9"));
    SelectLines(dialog, {0, 2, 3});
    Click(dialog, "1008");
    // After 05, the count of bytes that follow, come the kind of test (01 side tone, 02 caller ID,
    // 00 loop), the source line, the destination line, 1 for static mode, and 1 to start or 0 to
    // stop. A side tone test names the same line twice.
    EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"00 08 00 15 9D 00 05 01 00 00 00 01"}));
    EXPECT_EQ(LineTestReplySlot.GetWindow(), &dialog);
    EXPECT_FALSE(Control<QPushButton>(dialog, "1").isEnabled());
    // Three replies that must change nothing: the dialog checks the sender's address, the sub-type
    // and the length before it takes a result. Only the fourth payload byte carries the result, so
    // three bytes are too few.
    LineReply(dialog, 0x8009, 1, {1, 0, 0, 1});          // another card
    LineReply(dialog, kLineQplSource, 3, {1, 0, 0, 1});  // another sub-type
    LineReply(dialog, kLineQplSource, 1, {1, 0, 0});     // no result byte
    EXPECT_EQ(dialog.Status(0), QString());
    LineReply(dialog, kLineQplSource, 1, {1, 0, 0, 1});
    EXPECT_EQ(dialog.Status(0), QStringLiteral("Passed"));
    EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"00 08 00 15 9D 00 05 01 02 02 00 01"}));
    dialog.OnTimeout();
    EXPECT_EQ(dialog.Status(2), QStringLiteral("Timed out"));
    EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"00 08 00 15 9D 00 05 01 03 03 00 01"}));
    LineReply(dialog, kLineQplSource, 1, {1, 3, 3, 0});
    EXPECT_EQ(dialog.Status(3), QStringLiteral("Failed"));
    EXPECT_FALSE(dialog.IsRunning());
    EXPECT_EQ(Control<QPushButton>(dialog, "1008").text(), QStringLiteral("Start"));
    EXPECT_TRUE(Control<QPushButton>(dialog, "1").isEnabled());
    EXPECT_EQ(LineTestReplySlot.GetWindow(), nullptr);
    EXPECT_TRUE(m_packets.Take().empty());
}

// Static mode switches one line on and leaves it on, so leaving the dialog has to send the
// matching stop. The caller ID dialog then shows that an automatic test still waiting for its
// answer is stopped as well.
TEST_F(LineTestDlgTest, AStaticSideToneTestTakesOneLineAndEveryWayOutStopsIt) {
    {
        CSideToneTestDlg dialog(nullptr, m_services, Card(kLineQti), false);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("QTI Side Tone Test"));
        Control<QRadioButton>(dialog, "1294").setChecked(true);
        SelectLines(dialog, {0, 1});
        m_script.Box(IDOK);
        Click(dialog, "1008");
        EXPECT_EQ(m_script.Boxes().back(), "Select a single phone line for a static mode test");
        EXPECT_TRUE(m_packets.Take().empty());
        SelectLines(dialog, {1});
        Click(dialog, "1008");
        EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"00 09 00 15 9D 00 05 01 01 01 01 01"}));
        // A static test awaits no answer, so the dialog never enters the slot.
        EXPECT_EQ(LineTestReplySlot.GetWindow(), nullptr);
        dialog.show();
        dialog.close();
        // The stop repeats the start packet with the last byte 0. Destroying the dialog adds no
        // second stop, since the next Take() finds the caller ID start alone.
        EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"00 09 00 15 9D 00 05 01 01 01 01 00"}));
    }
    CSideToneTestDlg callerId(nullptr, m_services, Card(kLineQpl), true);
    EXPECT_EQ(callerId.windowTitle(), QStringLiteral("QPL Caller ID Test"));
    EXPECT_TRUE(Control<QRadioButton>(callerId, "1294").isHidden());
    SelectLines(callerId, {3});
    Click(callerId, "1008");
    EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"00 08 00 15 9D 00 05 02 03 03 00 01"}));
    callerId.reject();
    EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"00 08 00 15 9D 00 05 02 03 03 00 00"}));
    EXPECT_EQ(LineTestReplySlot.GetWindow(), nullptr);
}

// Explain needs exactly one line. With none selected it does nothing, not even a message box, and
// with two it asks for a single one.
TEST_F(LineTestDlgTest, SideToneExplainTakesOneLine) {
    CSideToneTestDlg dialog(nullptr, m_services, Card(kLineQpl), true);
    Click(dialog, "1183");  // none: nothing
    SelectLines(dialog, {1, 2});
    m_script.Box(IDOK);
    Click(dialog, "1183");
    EXPECT_EQ(m_script.Boxes().back(), "Please select a single phone line first");
    SelectLines(dialog, {1});
    WriteHelp("error147.txt", "Caller ID of line 2");
    // The checks live in a callback that runs only if the help dialog opens. Pending() being 0 at
    // the end proves that it ran; without it, a dialog that never opened would pass unnoticed.
    m_script.Drive(CDiagHelpDlg::IDD, [](QWidget& help) {
        EXPECT_EQ(Control<QLineEdit>(help, "1055").text(), QStringLiteral("QPL Line 2 Caller ID Test"));
        EXPECT_EQ(Control<QPlainTextEdit>(help, "1056").toPlainText(), QStringLiteral("Caller ID of line 2"));
        help.close();
    });
    Click(dialog, "1183");
    EXPECT_EQ(m_script.Pending(), 0U);
}

// Ids 1297 to 1300 pick the source line and 1301 to 1304 the destination. When a click would make
// both equal, the side that was not clicked moves away.
TEST_F(LineTestDlgTest, SourceAndDestinationAlwaysDifferAndTheLoopIsAnsweredOrTimesOut) {
    CSrcDstTestDlg dialog(nullptr, m_services, Card(kLineQpl));
    EXPECT_EQ(Control<QRadioButton>(dialog, "1299").text(), QStringLiteral("PHONE 3"));
    EXPECT_EQ(std::pair(dialog.Source(), dialog.Destination()), std::pair(0, 1));
    Control<QRadioButton>(dialog, "1301").click();  // destination line 1 onto source line 1
    EXPECT_EQ(std::pair(dialog.Source(), dialog.Destination()), std::pair(1, 0));
    EXPECT_TRUE(Control<QRadioButton>(dialog, "1298").isChecked());
    Control<QRadioButton>(dialog, "1297").click();  // source line 1 onto destination line 1
    EXPECT_EQ(std::pair(dialog.Source(), dialog.Destination()), std::pair(0, 1));
    // This tells a move to the neighbouring line from a swap. Destination 3 gives the pair 0, 3;
    // clicking source 3 then pushes the destination to 2, where a swap would have given 0.
    Control<QRadioButton>(dialog, "1304").click();
    Control<QRadioButton>(dialog, "1300").click();  // source line 4 onto destination line 4
    EXPECT_EQ(std::pair(dialog.Source(), dialog.Destination()), std::pair(3, 2));

    Click(dialog, "1008");
    EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"00 08 00 15 9D 00 05 00 03 02 00 01"}));
    EXPECT_EQ(Control<QLabel>(dialog, "1305").text(), QStringLiteral("Running"));
    // The first payload byte is the kind of test. Both kinds share the sub-type and message, so
    // without that check a side tone answer, kind 1, would end the loop test, kind 0.
    LineReply(dialog, kLineQplSource, 1, {1, 3, 2, 1});  // a side tone answer
    EXPECT_TRUE(dialog.IsRunning());
    LineReply(dialog, kLineQplSource, 1, {0, 3, 2, 1});
    EXPECT_EQ(Control<QLabel>(dialog, "1305").text(), QStringLiteral("Passed"));
    EXPECT_EQ(LineTestReplySlot.GetWindow(), nullptr);
    Click(dialog, "1008");
    dialog.OnTimeout();
    EXPECT_EQ(Control<QLabel>(dialog, "1305").text(), QStringLiteral("Timed out"));
    EXPECT_EQ(LineTestReplySlot.GetWindow(), nullptr);
    // Drops what the timed-out run sent, so that the next comparison sees the static start alone.
    m_packets.Take();

    Control<QRadioButton>(dialog, "1294").setChecked(true);
    Click(dialog, "1008");
    EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"00 08 00 15 9D 00 05 00 03 02 01 01"}));
    dialog.reject();
    EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"00 08 00 15 9D 00 05 00 03 02 01 00"}));
}

TEST_F(LineTestDlgTest, TheQtiLoopStartTestReadsTheCardsAnswer) {
    CQtiLoopTestDlg dialog(nullptr, m_services, Card(kLineQti));
    EXPECT_EQ(dialog.Status(1), QStringLiteral("Not tested"));
    Control<QRadioButton>(dialog, "1318").click();
    Click(dialog, "1325");
    // The loop start test has a shorter form: one payload byte, the line counted from 0. Its
    // answer is the line followed by the result.
    EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"00 09 00 15 9D 10 01 01"}));
    EXPECT_EQ(dialog.Status(1), QStringLiteral("Testing...."));
    EXPECT_FALSE(Control<QPushButton>(dialog, "1").isEnabled());
    LineReply(dialog, kLineQtiSource, 3, {1});           // no result byte
    LineReply(dialog, kLineQplSource, 3, {1, 1});        // another card
    LineReply(dialog, kLineQtiSource, 1, {1, 1, 1, 1});  // another sub-type
    EXPECT_TRUE(dialog.IsTesting());
    LineReply(dialog, kLineQtiSource, 3, {1, 1});
    EXPECT_EQ(dialog.Status(1), QStringLiteral("Passed"));
    EXPECT_EQ(LineTestReplySlot.GetWindow(), nullptr);
    Click(dialog, "1325");
    dialog.OnTimeout();
    EXPECT_EQ(dialog.Status(1), QStringLiteral("Timed out"));
    m_script.Drive(CDiagHelpDlg::IDD, [](QWidget& help) {
        EXPECT_EQ(Control<QLineEdit>(help, "1055").text(), QStringLiteral("QTI Loop Start Test Test"));
        help.close();
    });
    Click(dialog, "1326");
    EXPECT_EQ(m_script.Pending(), 0U);
    // Starts once more so that reject() meets a running test, which must both end the test and
    // empty the slot.
    Click(dialog, "1325");
    dialog.reject();
    EXPECT_FALSE(dialog.IsTesting());
    EXPECT_EQ(LineTestReplySlot.GetWindow(), nullptr);
}

// The card may answer before the dialog's send has returned (its thread
// lost the processor meanwhile): every line test is told of that answer.
TEST_F(LineTestDlgTest, AnAnswerThatComesBeforeTheSendReturnsIsNotLost) {
    // Installs a callback that answers from inside the send. It captures by copy because it runs
    // after this lambda has returned and its parameters are gone.
    const auto answerAtOnce = [this](uint16_t source, uint8_t subType, std::vector<uint8_t> payload) {
        m_packets.AnswerWith([=](const CCardPacket&) {
            StoreAndTell(LineTestReplySlot, subType == 3 ? 1058 : 1057, source, 0x9D, subType, payload);
        });
    };
    {
        CQtiLoopTestDlg loop(nullptr, m_services, Card(kLineQti));
        answerAtOnce(kLineQtiSource, 3, {0, 1});
        Click(loop, "1325");
        // The answer was queued for the dialog during the click, so it is handled only when the
        // posted events are flushed here. A dialog that entered the slot only after sending would
        // have missed it.
        QCoreApplication::sendPostedEvents(&loop);
        EXPECT_EQ(loop.Status(0), QStringLiteral("Passed"));
        EXPECT_FALSE(loop.IsTesting());
    }
    {
        CSideToneTestDlg sideTone(nullptr, m_services, Card(kLineQpl), false);
        SelectLines(sideTone, {1});
        answerAtOnce(kLineQplSource, 1, {1, 1, 1, 1});
        Click(sideTone, "1008");
        QCoreApplication::sendPostedEvents(&sideTone);
        EXPECT_EQ(sideTone.Status(1), QStringLiteral("Passed"));
    }
    {
        CSrcDstTestDlg loop(nullptr, m_services, Card(kLineQpl));
        // Kind 0, source 0, destination 1, result 0: the default pair of lines with a failure.
        answerAtOnce(kLineQplSource, 1, {0, 0, 1, 0});
        Click(loop, "1008");
        QCoreApplication::sendPostedEvents(&loop);
        EXPECT_EQ(Control<QLabel>(loop, "1305").text(), QStringLiteral("Failed"));
        EXPECT_FALSE(loop.IsRunning());
    }
    // Takes the callback out again, so later sends get no answer.
    m_packets.AnswerWith({});
}

TEST_F(LineTestDlgTest, TheCardListOpensTheTestsOfTheSelectedCard) {
    Card(kLineQti).SetCardState(CRtCardDef::kCardOffLine);
    CAdvancedDiagDlg advanced(nullptr, m_services);
    m_script.Drive(CLineCardDiagDlg::IDD, [this](QWidget& list) {
        EXPECT_EQ(list.windowTitle(), QStringLiteral("QPL Diagnostics"));
        auto& cards = Control<QTreeWidget>(list, "1004");
        // Only the QPL is listed although the table also holds the QTI. ASSERT_EQ leaves just this
        // callback, and it keeps topLevelItem(0) below from being null.
        ASSERT_EQ(cards.topLevelItemCount(), 1);
        EXPECT_EQ(cards.topLevelItem(0)->text(1), QStringLiteral("1/9 "));
        EXPECT_EQ(cards.topLevelItem(0)->text(2), QStringLiteral("Ready"));
        m_script.Box(IDOK);
        Click(list, "1009");
        EXPECT_EQ(m_script.Boxes().back(), "Please select a QPL card first");
        cards.topLevelItem(0)->setSelected(true);
        // Registered from within the outer callback, because the nested dialog opens on a click
        // made while the list is still up.
        m_script.Drive(CSideToneTestDlg::IDD, [](QWidget& test) {
            EXPECT_EQ(test.windowTitle(), QStringLiteral("QPL Caller ID Test"));
            test.close();
        });
        Click(list, "1009");
        m_script.Drive(CSrcDstTestDlg::IDD, [](QWidget& test) { test.close(); });
        Click(list, "1008");
        list.close();
    });
    Click(advanced, "1055");
    m_script.Drive(CLineCardDiagDlg::IDD, [this](QWidget& list) {
        EXPECT_EQ(list.windowTitle(), QStringLiteral("QTI Diagnostic Tests"));
        EXPECT_TRUE(Control<QPushButton>(list, "1009").isHidden());
        EXPECT_EQ(Control<QPushButton>(list, "1008").text(), QStringLiteral("Loop Start Test"));
        auto& cards = Control<QTreeWidget>(list, "1004");
        // Being off line shows in the list but does not bar the card: it can be selected and its
        // test still opens.
        EXPECT_EQ(cards.topLevelItem(0)->text(2), QStringLiteral("Off Line"));
        cards.topLevelItem(0)->setSelected(true);
        m_script.Drive(CQtiLoopTestDlg::IDD, [](QWidget& test) { test.close(); });
        Click(list, "1008");
        list.close();
    });
    Click(advanced, "1056");
    EXPECT_EQ(m_script.Pending(), 0U);
}

TEST_F(LineTestDlgTest, ALoopErrorOfTheLogIsExplainedByItsTwoLines) {
    WriteHelp("qplsrcdst.txt", "General");
    WriteHelp("qplsrc3.txt", "Source three");
    WriteHelp("qpldst2.txt", "Destination two");
    m_log.RaiseError(157, 0, kLineQpl, CTime(1781000000));
    m_log.RaiseError(201, 0, kLineQpl, CTime(1781000100));
    m_script.Drive(CSrcDstResultDlg::IDD, [](QWidget& result) {
        EXPECT_EQ(Control<QPlainTextEdit>(result, "1306").toPlainText(), QStringLiteral("General"));
        EXPECT_EQ(Control<QPlainTextEdit>(result, "1004").toPlainText(), QStringLiteral("Source three"));
        EXPECT_EQ(Control<QPlainTextEdit>(result, "1307").toPlainText(), QStringLiteral("Destination two"));
        EXPECT_EQ(Control<QLabel>(result, "1308").text(), QStringLiteral("3"));
        EXPECT_EQ(Control<QLabel>(result, "1309").text(), QStringLiteral("2"));
        result.close();
    });
    // The second argument is the place in the log: 0 is the loop error, 1 the other error, and 7
    // lies past the two entries. Only the first opens a dialog.
    EXPECT_TRUE(m_tests.ExplainQplLoopError(nullptr, 0));
    EXPECT_FALSE(m_tests.ExplainQplLoopError(nullptr, 1));
    EXPECT_FALSE(m_tests.ExplainQplLoopError(nullptr, 7));
    EXPECT_EQ(m_script.Pending(), 0U);
    // A missing text leaves its box empty.
    CSrcDstResultDlg other(nullptr, 0, 3);
    // The only destination text written above is qpldst2.txt, so this pair finds none.
    EXPECT_EQ(Control<QPlainTextEdit>(other, "1307").toPlainText(), QString());
}

}  // namespace
