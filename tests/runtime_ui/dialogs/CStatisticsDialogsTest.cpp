/*
 * Tests the statistics dialog, its report view and the interval dialog against a store filled with
 * one known record. The fixture replaces what lies around the dialogs: message boxes and the file
 * chooser answer from a script, the diagnostics object logs its calls, and the transmit thread
 * captures packets. An answer or file name has to be scripted before the click that needs it,
 * because the question is answered inside that click. The interval test also sends a notification
 * through the main frame, so the path from command to dialog to store to packet is covered.
 */
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QPushButton>
#include <QTest>

#include "model/NotificationIds.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CTrcInfo.h"
#include "platform/CFileSaveChooser.h"
#include "platform/CMessageBox.h"
#include "platform/FileSystem.h"
#include "runtime/core/app/StatisticsInterval.h"
#include "runtime/core/statistics/CStatistics.h"
#include "runtime/core/threads/CBackgroundDiagnostics.h"
#include "runtime/ui/CFrameStatistics.h"
#include "runtime/ui/CMainFrame.h"
#include "runtime/ui/dialogs/CStatisticsDlg.h"
#include "runtime/ui/dialogs/CStatisticsIntervalDlg.h"
#include "runtime/ui/dialogs/CStatisticsView.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/CardTableTestUtil.h"
#include "tests/support/ScriptedMessageBoxes.h"

namespace {

// The thread messages the dialog posts: 1038 print, 1039 clear.
class CStatisticsDiagnostics : public CBackgroundDiagnostics {
public:
    void PrintStatistics() override { m_messages.push_back(1038); }
    void ClearStatistics() override { m_messages.push_back(1039); }
    std::vector<uint32_t> m_messages;
};

// A store of one TRC "Fire Disp" (group 1, 4 receives of 3725 s) and one QPL
// with "Admin 1", on the dialog's own card table.
class StatisticsDialogsTest : public testing::Test {
protected:
    // The order matters: the records are built from the finished card table, and the counts are
    // stored after that. The key 0x0001 is the place 0, 1 of the "Fire Disp" card. The print
    // interval of 3 comes back as the opening selection of box 484 in the interval test.
    StatisticsDialogsTest() {
        AddCardDefinition<CTrcInfo>("Fire Disp", 0, 1, m_table)->m_nStatisticsGroup = 1;
        AddCardDefinition<CQplInfo>("QPL", 0, 4, m_table)->SetLineName("Admin 1", 1);
        m_table.m_qelInfo.m_wStatsPrintInterval = 3;
        m_table.m_qelInfo.m_nPrintAllChannels = 0;
        m_table.m_qelInfo.m_nPrintPositionStats = 0;
        m_table.BuildCardTable(&m_table);
        m_store.BuildRecords(m_table);
        CStatsRecord record;
        record.key = 0x0001;
        // All periods get the same figures, so the report line can be checked without regard to
        // which period a column shows.
        for (auto& period : record.receive) {
            period = {4, 3725};
        }
        std::array<uint8_t, 90> bytes{};
        record.Encode(bytes);
        m_store.StoreRecord(bytes);
    }

    // Gives the texts of the questions so far, oldest first, so that a test can compare the whole
    // list and thereby also notice a box that should not have appeared.
    std::vector<std::string> Asked() const {
        std::vector<std::string> texts;
        for (const CMessageRequest& request : m_host->Asked()) {
            texts.push_back(request.text);
        }
        return texts;
    }

    CTempDir m_root;
    // Members are built in this order and destroyed in reverse, so the folder exists before its
    // guard, and each scripted host below exists before the scope that installs it.
    CRootFolderGuard m_rootGuard{m_root.Path()};
    CPositionRuntimeGuard m_globals;
    CCapturingTxThread m_tx;
    std::shared_ptr<CScriptedMessageBoxHost> m_host = MakeScriptedMessageBoxHost();
    CMessageBox::Scope m_scope{m_host};
    // A save request without a scripted file fails the test instead of passing unnoticed.
    std::shared_ptr<CScriptedFileSaveHost> m_files = std::make_shared<CScriptedFileSaveHost>(
        [](const CFileSaveRequest& request) { ADD_FAILURE() << "unscripted save: " << request.fileName; });
    CFileSaveChooser::Scope m_fileScope{m_files};
    CCardTable m_table;
    CStatistics m_store;
    CStatisticsDiagnostics m_diagnostics;
    // A fixed time keeps the report heading predictable: it prints as 03/05/24 and 00:00:02.
    CTime m_now = CTime(2024, 3, 5, 0, 0, 2);
};

TEST_F(StatisticsDialogsTest, TheDialogShowsTheReportInItsViewWithItsButtonsFromTheRight) {
    CStatisticsDlg dialog(m_store, m_diagnostics, nullptr, m_now);
    dialog.show();
    // The sizes and places below are read from the window as shown, so the test stops here if it
    // is never exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.objectName(), QStringLiteral("133"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Statistics"));
    ExpectNamedControls(dialog);
    const CStatisticsView& view = dialog.View();
    ASSERT_EQ(view.Lines().size(), 18U);
    EXPECT_EQ(view.Lines()[0], "");
    EXPECT_EQ(view.Lines()[2], "Statistics Report    03/05/24     00:00:02          Page Number  1\n\n");
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, hence 1:02:05 after the 4 receives. The
    // comparison ends at 36 characters, which is where this first duration ends.
    EXPECT_EQ(view.Lines()[6].substr(0, 36), "Fire Disp     Rx        4    1:02:05");

    // Short lines: the width of 120 characters and 2 more.
    EXPECT_EQ(view.WidthInCharacters(), 120);
    const QFontMetrics metrics(view.ViewFont());
    const int extent =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average character width is taken over the 52 letters, multiplying before dividing so
    // that the fraction is not lost early. With an extent of 364 pixels, 122 * 364 / 52 gives 854.
    EXPECT_EQ(view.ScrollWidth(), 122 * extent / 52);
    // A line counts for twice the font height, so 18 lines of a 15 pixel font need 540 pixels.
    EXPECT_EQ(view.ScrollHeight(), 2 * metrics.height() * 18);
    EXPECT_TRUE(view.ViewFont().fixedPitch());
    EXPECT_EQ(view.ViewFont().weight(), QFont::DemiBold);
    EXPECT_EQ(view.ViewFont().pixelSize(), 12);

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int width = std::min(view.ScrollWidth() + 10, screen.width());
    EXPECT_EQ(dialog.width(), width);
    EXPECT_EQ(dialog.pos().x(), 0);
    EXPECT_EQ(view.geometry().left(), 2);
    // Its width: the template area's left edge, the dialog's width, less 15.
    EXPECT_EQ(view.width(), Control<QFrame>(dialog, "1265").geometry().left() + width - 15);
    // Walks from the right edge to the left: a button ends where the previous one began, less a
    // gap of 10. In a dialog 864 wide with a first button of 80, the right edges are 854 and then
    // 764. QRect::right() is one less than left plus width, hence the 1 added in the comparison.
    int right = width - 10;
    for (const char* id : {"1", "1263", "1008", "1009"}) {
        const QRect place = Control<QPushButton>(dialog, id).geometry();
        EXPECT_EQ(place.right() + 1, right) << id;
        right -= place.width() + 10;
    }
    EXPECT_EQ(Control<QPushButton>(dialog, "1263").text(), QStringLiteral("Save To File"));
    EXPECT_EQ(Control<QPushButton>(dialog, "1008").text(), QStringLiteral("Clear"));
    EXPECT_EQ(Control<QPushButton>(dialog, "1009").text(), QStringLiteral("Print"));
}

TEST_F(StatisticsDialogsTest, PrintAndClearAskThenPostTheirThreadMessages) {
    struct Case {
        const char* button;
        int answer;
        const char* question;
        std::vector<uint32_t> messages;
        int result;
    };
    const Case cases[] = {
        {"1009", IDOK, "Are you sure you want to print statistics?", {1038}, IDOK},
        {"1009", IDCANCEL, "Are you sure you want to print statistics?", {}, -1},
        {"1008", IDOK, "Are you sure you want to clear statistics?", {1039}, IDOK},
        {"1008", IDCANCEL, "Are you sure you want to clear statistics?", {}, -1},
    };
    for (const Case& c : cases) {
        m_diagnostics.m_messages.clear();
        CStatisticsDlg dialog(m_store, m_diagnostics, nullptr, m_now);
        // The result is preset to -1, a value neither answer produces, so a refused question can
        // be told from a dialog that was closed: after Cancel the -1 is still there.
        dialog.setResult(-1);
        m_host->SetNextAnswer(c.answer);
        Control<QPushButton>(dialog, c.button).click();
        EXPECT_EQ(m_diagnostics.m_messages, c.messages) << c.button;
        EXPECT_EQ(dialog.result(), c.result) << c.button;
        EXPECT_EQ(m_host->Asked().back().text, c.question);
    }
}

TEST_F(StatisticsDialogsTest, APendingPrintShowsOnlyTheWaitingLineAndTheButtonsRefuse) {
    // Leaves a report pending in the store. This has to come before the dialog is built, since the
    // dialog is expected to be in its printing state straight after construction.
    m_store.BuildReport(m_now, false, true);
    CStatisticsDlg dialog(m_store, m_diagnostics, nullptr, m_now);
    EXPECT_TRUE(dialog.IsPrinting());
    EXPECT_EQ(dialog.View().Lines(),
              (std::vector<std::string>{"Printing statistics now, please try again later"}));
    EXPECT_EQ(dialog.View().WidthInCharacters(), 120);
    for (const char* id : {"1009", "1008", "1263"}) {
        // Even with OK as the answer nothing is posted or saved; the box is a notice and not the
        // usual question.
        m_host->SetNextAnswer(IDOK);
        Control<QPushButton>(dialog, id).click();
    }
    EXPECT_EQ(Asked(), std::vector<std::string>(3, "Printing statistics now, please try again later"));
    EXPECT_TRUE(m_diagnostics.m_messages.empty());
    EXPECT_TRUE(m_files->Asked().empty());
    // The report still pending is left to the printer.
    EXPECT_TRUE(m_store.IsReportPending());
}

TEST_F(StatisticsDialogsTest, SaveToFileWritesTheLinesShownWithCrLf) {
    CStatisticsDlg dialog(m_store, m_diagnostics, nullptr, m_now);
    const auto target = m_root / "report.txt";
    m_files->SetNextFile(target);
    Control<QPushButton>(dialog, "1263").click();
    ASSERT_EQ(m_files->Asked().size(), 1U);
    const CFileSaveRequest asked = m_files->Asked()[0];
    EXPECT_EQ(asked.fileName, "Statistics");
    EXPECT_EQ(asked.defaultExtension, "txt");
    EXPECT_EQ(asked.filter, "Statistics Report Files (*.txt) | *.txt");
    EXPECT_EQ(asked.folder, m_root / "PROGRAM");
    std::string expected;
    // Takes a copy of the line because it is rewritten here. The search goes on at two past the
    // match to step over the line feed just inserted; one less would find it again without end. A
    // heading that ends in two line feeds thus gives two CR LF pairs, plus the one that closes the
    // line.
    for (std::string line : dialog.View().Lines()) {
        for (size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at + 2)) {
            line.replace(at, 1, "\r\n");
        }
        expected += line + "\r\n";
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(target, bytes));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
    // The first two lines are empty, so they leave just their two line ends in front of the
    // heading.
    EXPECT_TRUE(std::string(bytes.begin(), bytes.end()).starts_with("\r\n\r\nStatistics Report    03/05/24"));

    // A file that cannot be written: the message, nothing else; cancel: nothing.
    m_files->SetNextFile(m_root / "missing" / "report.txt");
    m_host->SetNextAnswer(IDOK);
    Control<QPushButton>(dialog, "1263").click();
    EXPECT_EQ(Asked(), std::vector<std::string>{"Cannot open file selected, please try again"});
    EXPECT_FALSE(std::filesystem::exists(m_root / "missing"));
}

TEST_F(StatisticsDialogsTest, OkOnTheIntervalDialogStoresAndSendsTheIntervals) {
    CMainFrame frame;
    frame.Statistics().SetStores(&m_store, nullptr);
    CRunningHost running([](QWidget& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("170"));
        EXPECT_EQ(Control<QComboBox>(dialog, "484").currentIndex(), 3);
        EXPECT_EQ(Control<QComboBox>(dialog, "484").itemText(5), QStringLiteral("Each Month"));
        EXPECT_EQ(Control<QComboBox>(dialog, "486").itemText(11), QStringLiteral("11:00 AM"));
        ExpectNamedControls(dialog);
        Control<QComboBox>(dialog, "484").setCurrentIndex(2);
        Control<QComboBox>(dialog, "485").setCurrentIndex(1);
        Control<QComboBox>(dialog, "486").setCurrentIndex(6);
        Control<QPushButton>(dialog, "1").click();
    });
    std::shared_ptr<CMessageBoxHost> host(&running, [](CMessageBoxHost*) {});
    // Takes over from the fixture's scripted host for this test, because the interval dialog has
    // to be operated and not merely answered.
    CMessageBox::Scope scope(host);
    frame.Commands().PostNotification(kIdStatisticsSetInterval, 0);
    // The notification is queued; nothing opens until the posted events are delivered here, and
    // the modal dialog has finished when this returns.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(m_store.GetPrintIntervals(), (std::array<int, 3>{2, 1, 6}));
    // Box 486 at index 6 means a first start at hour 6. With box 485 at 1 there is a second start
    // twelve hours later, at 18, and -1 fills the third place.
    EXPECT_EQ(m_store.ShiftStarts(), (std::array<int, 3>{6, 18, -1}));
    ASSERT_FALSE(m_tx.m_packets.empty());
    const std::vector<uint8_t>& sent = m_tx.m_packets.back();
    ASSERT_EQ(sent.size(), 13U);
    EXPECT_EQ(sent[0], 0x80);
    EXPECT_EQ(sent[1], 0x00);
    EXPECT_EQ(sent[4], 148);
    EXPECT_EQ(sent[5] >> 3, 8);
    // After 7 leading bytes the three selections follow as 16-bit values, low byte first, which
    // makes the 13 bytes: 2, 1 and 6 become 2 0, 1 0 and 6 0.
    EXPECT_EQ(std::vector<uint8_t>(sent.begin() + 7, sent.end()), (std::vector<uint8_t>{2, 0, 1, 0, 6, 0}));
}

TEST_F(StatisticsDialogsTest, CancelOnTheIntervalDialogChangesNothing) {
    CStatisticsIntervalDlg dialog;
    // The values go to boxes 484, 485 and 486 in this order. The 9 leaves box 484 without a
    // selection, which reads as -1, while the 4 is taken as it is.
    dialog.SetSelections({9, -1, 4});
    EXPECT_EQ(Control<QComboBox>(dialog, "484").currentIndex(), -1);
    EXPECT_EQ(Control<QComboBox>(dialog, "486").currentIndex(), 4);
    m_host->SetNextAnswer(IDCANCEL);
    std::array<int, 3> values{1, 0, 2};
    EXPECT_FALSE(CStatisticsIntervalDlg::Edit(nullptr, values));
    EXPECT_EQ(values, (std::array<int, 3>{1, 0, 2}));
}

}  // namespace
