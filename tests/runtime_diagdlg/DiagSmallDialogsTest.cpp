/*
 * Tests the smaller diagnostics dialogs by building each one directly and reading its controls by
 * their numeric names, mostly without running it modally. Help texts come from files the tests
 * write into the temporary errhelp folder, which must be there before the dialog is built. T1
 * replies are put into their slot first and then announced to the dialog by an event. Settings go
 * from the position state into the check boxes and back again on accept().
 */
#include <fstream>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

#include "runtime/core/threads/CDiagReplySlot.h"
#include "runtime/diag/bkgnd/CDiagWindowEvent.h"
#include "runtime/diag/dialogs/CDiagHelpDlg.h"
#include "runtime/diag/dialogs/CDiagSettingsDlg.h"
#include "runtime/diag/dialogs/CErrorExplanationDlg.h"
#include "runtime/diag/dialogs/CExitWarningDlg.h"
#include "runtime/diag/dialogs/CIndicatedFailuresDlg.h"
#include "runtime/diag/dialogs/CSelectTopicDlg.h"
#include "runtime/diag/dialogs/CT1LinkTestDlg.h"
#include "tests/runtime_diagdlg/DiagDialogFixture.h"

namespace {

class DiagSmallDialogsTest : public DiagDialogFixture {
protected:
    void WriteHelp(const std::string& name, const std::string& text) {
        // Binary mode keeps "\r\n" and the byte counts exactly as written on every platform.
        std::ofstream(m_temp / "program" / "errhelp" / name, std::ios::binary) << text;
    }
    static QString Text(QWidget& dialog, const char* id) {
        // The text fields come in two kinds; when no line edit has this name, it must be the plain
        // text box.
        if (auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(id))) {
            return edit->text();
        }
        return Control<QPlainTextEdit>(dialog, id).toPlainText();
    }
    // A T1 reply of the local CIC in its slot and the message that tells the dialog.
    static void Reply(QWidget& dialog, std::initializer_list<uint8_t> payload) {
        // Destination 00 15 and source FF FE, the reverse of the request, then the message bytes
        // and the payload length.
        std::vector<uint8_t> packet{0x00, 0x15, 0xFF, 0xFE, 0x93, 0x08, static_cast<uint8_t>(payload.size())};
        packet.insert(packet.end(), payload);
        // Must be stored before the event is posted: the event itself carries no reply bytes, so
        // the dialog has to fetch them from the slot.
        ASSERT_TRUE(T1TestReplySlot.StorePacket(packet));
        QCoreApplication::postEvent(&dialog, new CDiagWindowEvent(CT1LinkTestDlg::kMsgT1Reply, 0, 0xFFFE));
        // Delivers the event at once, so the caller can check the dialog right after this returns.
        // Qt owns and deletes the posted event.
        QCoreApplication::sendPostedEvents(&dialog);
    }
};

TEST_F(DiagSmallDialogsTest, SettingsWithPollingOffClearAndStoreTheTestsThatNeedIt) {
    // The first value is polling, here off. The second and fourth are the tests behind boxes 1031
    // and 1008, which depend on it.
    SetSettings({0, 1, 1, 1, 1, 1, 7, 8, 9});
    // Any state but Running will do; it decides whether accept() also broadcasts.
    State().SetState(PS_CIC_LOGON);
    CDiagSettingsDlg dialog(nullptr, m_services);
    ExpectNamedControls(dialog);
    auto& trc = Control<QCheckBox>(dialog, "1031");
    auto& gsc = Control<QCheckBox>(dialog, "1008");
    // Stored as 1, but shown cleared because polling is off.
    EXPECT_FALSE(trc.isChecked());
    EXPECT_FALSE(trc.isEnabled());
    EXPECT_FALSE(gsc.isChecked());
    EXPECT_FALSE(gsc.isEnabled());
    EXPECT_TRUE(Control<QCheckBox>(dialog, "1032").isChecked());
    // Polling on and off again clears what was ticked meanwhile.
    Control<QCheckBox>(dialog, "1030").click();
    EXPECT_TRUE(trc.isEnabled());
    trc.click();
    Control<QCheckBox>(dialog, "1030").click();
    EXPECT_FALSE(trc.isChecked());
    dialog.accept();
    // Positions 1 and 3, counted from 0, went from 1 to 0. The others are kept, among them 7, 8
    // and 9, which the dialog must pass through unchanged.
    EXPECT_EQ(Settings(), (std::vector<int>{0, 0, 1, 0, 1, 1, 7, 8, 9}));
    // Stored: the password, then the settings; not Running, so not broadcast.
    EXPECT_EQ(std::filesystem::file_size(m_temp / "groups" / "diagset.set"), 46U);
    EXPECT_EQ(m_diag.Calls(), (std::vector<std::string>{"suspend", "resume"}));
}

TEST_F(DiagSmallDialogsTest, SettingsWhileRunningAreSentToEveryPosition) {
    // Six values are given; the last three stay 0 because the settings array starts out zeroed.
    SetSettings({1, 1, 0, 1, 0, 0});
    CDiagSettingsDlg dialog(nullptr, m_services);
    EXPECT_TRUE(Control<QCheckBox>(dialog, "1031").isChecked());
    EXPECT_TRUE(Control<QCheckBox>(dialog, "1008").isChecked());
    Control<QCheckBox>(dialog, "1009").click();
    dialog.accept();
    // The click on box 1009 changed position 4 and nothing else.
    EXPECT_EQ(Settings(), (std::vector<int>{1, 1, 0, 1, 1, 0, 0, 0, 0}));
    // The broadcast is requested while supervision is still suspended.
    EXPECT_EQ(m_diag.Calls(), (std::vector<std::string>{"suspend", "broadcast", "resume"}));
}

TEST_F(DiagSmallDialogsTest, T1ReplyTexts) {
    struct SCase {
        std::initializer_list<uint8_t> reply;
        const char* start;
    };
    // A first byte of 1 means no link, whatever follows. Otherwise the second and third bytes are
    // compared: 10 against 9 is unacceptable. When they agree, the last byte decides: 0 is normal,
    // 2 is marginal.
    const SCase cases[] = {
        {{1, 10, 0, 0}, "The T1 link is not operational."},
        {{0, 10, 9, 0}, "T1 link operation is unacceptable."},
        {{0, 10, 10, 0}, "T1 link operational is normal"},
        {{0, 10, 10, 2}, "T1 link operation is marginal."},
    };
    for (const SCase& c : cases) {
        CT1LinkTestDlg dialog(nullptr, m_services, 2);
        // The constructor itself sends the request, with a data length of 00, so the packet is
        // there before anything is clicked.
        EXPECT_EQ(m_packets.Take(), std::vector<std::string>{"FF FE 00 15 93 00 00"});
        EXPECT_EQ(Text(dialog, "1007"), QStringLiteral("T1 tests in progress, please wait"));
        EXPECT_FALSE(Control<QPushButton>(dialog, "1").isEnabled());
        EXPECT_EQ(T1TestReplySlot.GetWindow(), &dialog);
        Reply(dialog, c.reply);
        // Only the start is compared, since the text may go on with further advice.
        EXPECT_TRUE(Text(dialog, "1007").startsWith(QLatin1String(c.start))) << c.start;
        EXPECT_TRUE(Control<QPushButton>(dialog, "1").isEnabled());
        EXPECT_EQ(Text(dialog, "1157"), QStringLiteral("10"));
        dialog.accept();
        // Closing has to free the slot, or the next round's dialog would not be the one that gets
        // the reply.
        EXPECT_EQ(T1TestReplySlot.GetWindow(), nullptr);
    }
    CT1LinkTestDlg dialog(nullptr, m_services, 2);
    Reply(dialog, {0, 10, 10, 2});
    EXPECT_EQ(Text(dialog, "1004"), QStringLiteral("10"));
    // The count is shown with a trailing space, which belongs to the text.
    EXPECT_EQ(Text(dialog, "1005"), QStringLiteral("2 "));
}

TEST_F(DiagSmallDialogsTest, T1WithoutAnAnswerExplainsTheCicAndHoldsSupervisionUntilOk) {
    CT1LinkTestDlg dialog(nullptr, m_services, 2);
    EXPECT_EQ(m_diag.Calls(), std::vector<std::string>{"suspend"});
    auto* timer = dialog.findChild<QTimer*>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 6000);
    EXPECT_TRUE(timer->isActive());
    // QTimer's timeout is a private signal that cannot be emitted from here, so it is raised by
    // name. This ends the six-second wait at once.
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
    EXPECT_TRUE(
        Text(dialog, "1007")
            .startsWith(QLatin1String(
                "The T1 Link Test failed because the Computer Interface Card (CIC) is not responding")));
    EXPECT_EQ(Text(dialog, "1157"), QStringLiteral("0"));
    EXPECT_TRUE(Control<QPushButton>(dialog, "1").isEnabled());
    dialog.accept();
    // The time-out alone does not resume supervision; accept() does, after the operator has read
    // the explanation.
    EXPECT_EQ(m_diag.Calls(), (std::vector<std::string>{"suspend", "resume"}));
}

TEST_F(DiagSmallDialogsTest, T1InDemoModeSendsNothingAndSaysSo) {
    State().SetState(PS_DEMO_MODE);
    CT1LinkTestDlg dialog(nullptr, m_services, 2);
    EXPECT_TRUE(m_packets.Take().empty());
    // The timer runs in demo mode too, and its time-out is what brings up the explanation.
    ASSERT_TRUE(QMetaObject::invokeMethod(dialog.findChild<QTimer*>(), "timeout"));
    EXPECT_EQ(Text(dialog, "1007"),
              QStringLiteral("The T1 Link Test failed because the system is in demo mode and "
                             "cannot communicate with the Computer Interface Card"));
    dialog.accept();
    // With nothing sent there is nothing to protect, so supervision is neither suspended nor
    // resumed.
    EXPECT_TRUE(m_diag.Calls().empty());
}

TEST_F(DiagSmallDialogsTest, HelpNamesItsFilesAndCutsLongTexts) {
    // The number is padded to three digits in the file name: 7 gives error007.txt.
    WriteHelp("error007.txt", "Loop test seven");
    CDiagHelpDlg failure(nullptr, 18, 7, "Loop Test 7");
    EXPECT_EQ(Text(failure, "1055"), QStringLiteral("Loop Test 7"));
    EXPECT_EQ(Text(failure, "1056"), QStringLiteral("Loop test seven"));
    // The captions are padded to the same six characters: "Test  ", "Dialog", "Tone  ".
    EXPECT_EQ(Control<QLabel>(failure, "1054").text(), QStringLiteral("Test  "));

    WriteHelp("advhelp.txt", std::string(40000, 'a'));
    CDiagHelpDlg advanced(nullptr, 0);
    EXPECT_EQ(Text(advanced, "1055"), QStringLiteral("Advanced Diagnostics"));
    // Of 40000 characters 31999 are shown, one less than 32000; the rest is dropped without an
    // error.
    EXPECT_EQ(Text(advanced, "1056").size(), 31999);
    EXPECT_EQ(Control<QLabel>(advanced, "1054").text(), QStringLiteral("Dialog"));

    CDiagHelpDlg tone(nullptr, 12);
    EXPECT_EQ(Text(tone, "1055"), QStringLiteral("Phone Headset Tone"));
    // No file was written for this topic, so the text is empty, but the title still appears
    // because it does not come from the file.
    EXPECT_TRUE(Text(tone, "1056").isEmpty());
    EXPECT_EQ(Control<QLabel>(tone, "1054").text(), QStringLiteral("Tone  "));

    CDiagHelpDlg unknown(nullptr, 19);
    // Topic 19 has no title, and building the dialog for it must still work.
    EXPECT_TRUE(Text(unknown, "1055").isEmpty());
    EXPECT_EQ(CDiagHelpDlg::TopicFile(17, 0), "headmic.txt");
}

TEST_F(DiagSmallDialogsTest, ExplanationShowsTheRecordsTimeAndAtMost4095BytesOfItsFile) {
    WriteHelp("error201.txt", std::string(5000, 'x') + "\r\n");
    // The only record in the log, so index 0 given to the dialogs below picks it.
    m_log.RaiseError(201, 0, kTrc, CTime(2026, 3, 4, 5, 6, 7));
    CErrorExplanationDlg dialog(nullptr, m_services, "the line", 0, "Header");
    EXPECT_EQ(Text(dialog, "1011"), QStringLiteral("the line"));
    EXPECT_EQ(Control<QLabel>(dialog, "1043").text(), QStringLiteral("Header"));
    EXPECT_EQ(Text(dialog, "1045"), QStringLiteral("05:06:07"));
    // Month first, then the day and a two-digit year.
    EXPECT_EQ(Text(dialog, "1047"), QStringLiteral("03/04/26"));
    // The file holds 5002 bytes, 5000 letters and a line end, so the cut falls within the letters.
    EXPECT_EQ(Text(dialog, "1041").size(), 4095);
    CErrorExplanationDlg plain(nullptr, m_services, "the line", 0, "");
    EXPECT_EQ(Control<QLabel>(plain, "1043").text(),
              QStringLiteral("Type  Channel Name  Cage/Slot  Message"));
}

TEST_F(DiagSmallDialogsTest, ExitWarningShowsItsFileWhole) {
    WriteHelp("exitwarn.txt", std::string(40000, 'w') + "\r\nend");
    CExitWarningDlg dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Design Mode Warning -- Read Carefully!"));
    // Longer than the help dialog would show, yet "end" is still there. The line end "\r\n"
    // arrives as a single "\n".
    EXPECT_EQ(Text(dialog, "1261"), QString(40000, QLatin1Char('w')) + QStringLiteral("\nend"));
    std::filesystem::remove(m_temp / "program" / "errhelp" / "exitwarn.txt");
    CExitWarningDlg missing(nullptr);
    // A missing file gives an empty box, and the dialog can still be built.
    EXPECT_TRUE(Text(missing, "1261").isEmpty());
}

TEST_F(DiagSmallDialogsTest, IndicatedFailuresAndSelectTopic) {
    CIndicatedFailuresDlg failures(nullptr, 2, "U12, U14");
    EXPECT_EQ(Text(failures, "1161"), QStringLiteral("2"));
    EXPECT_EQ(Text(failures, "1022"), QStringLiteral("U12, U14"));

    const std::vector<SExplanationTopic> topics{{"Loop Test 7", 7}, {"Loop Test 9", 9}};
    CSelectTopicDlg select(nullptr, topics);
    auto& list = Control<QListWidget>(select, "1012");
    ASSERT_EQ(list.count(), 2);
    // The first topic is selected from the start, so Explain works without a choice.
    EXPECT_TRUE(list.item(0)->isSelected());
    list.setCurrentRow(1);
    m_script.Answer(CDiagHelpDlg::IDD, IDOK);
    Click(select, "1183");
    EXPECT_EQ(m_script.Pending(), 0U);
    // Clears the selection but leaves the current row where it was, so the dialog has to go by the
    // selection to notice that nothing is chosen.
    list.clearSelection();
    m_script.Box(IDOK);
    Click(select, "1183");
    // The help dialog asked for earlier is not listed, because Boxes() keeps just the questions
    // with dialog id 0.
    EXPECT_EQ(m_script.Boxes(), std::vector<std::string>{"Please select an item first"});
}

}  // namespace
