#include <cstring>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTreeWidget>

#include "platform/ConfigZip.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/diag/bkgnd/CBkGndFileExchange.h"
#include "runtime/diag/bkgnd/CDiagWindowEvent.h"
#include "runtime/diag/dialogs/CProgramFileXferDlg.h"
#include "tests/runtime_diagdlg/DiagDialogFixture.h"

namespace {

using Diag = CBkGndFileExchange;

constexpr uint16_t kPos2 = 0x16;
constexpr uint16_t kPos3 = 0x17;
constexpr uint16_t kPos4 = 0x18;

// This position POS 1 (0x15) and three others: POS 2 and POS 4 on line,
// POS 3 not; the groups folder holds two configuration files and a file
// that is none.
class ProgramFileXferTest : public DiagDialogFixture {
protected:
    ProgramFileXferTest() {
        AddCardDefinition<CPicInfo>("POS 2", 1, 6);
        AddCardDefinition<CPicInfo>("POS 3", 1, 7);
        AddCardDefinition<CPicInfo>("POS 4", 1, 8);
        TheCardTable().BuildCardTable(&TheCardTable());
        Pic(kPos2).SetReady(1);
        Pic(kPos4).SetReady(1);
        std::filesystem::create_directories(m_temp / "groups" / "day");
        std::ofstream(m_temp / "groups" / "QELMAP.DAT", std::ios::binary) << "map";
        std::ofstream(m_temp / "groups" / "day" / "MAIN.SCN", std::ios::binary) << "screen";
        std::ofstream(m_temp / "groups" / "notes.txt", std::ios::binary) << "not configuration";
        SetSettings({1, 1, 1, 1, 5, 1, 1, 1, 1});
    }

    // What the dialog asked of the background diagnostics since last asked.
    std::vector<std::string> DiagCalls() {
        std::vector<std::string> calls = m_diag.Calls();
        m_diag.Clear();
        return calls;
    }

    static CRtPicInfo& Pic(uint16_t index) { return dynamic_cast<CRtPicInfo&>(Card(index)); }

    static void Tell(CProgramFileXferDlg& dialog, uint32_t message, uint16_t address, uintptr_t wParam = 0) {
        QCoreApplication::postEvent(&dialog, new CDiagWindowEvent(message, wParam, address));
        QCoreApplication::sendPostedEvents(&dialog);
    }
    static void Tick(CProgramFileXferDlg& dialog, int times) {
        auto* timer = dialog.findChild<QTimer*>();
        ASSERT_NE(timer, nullptr);
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
        }
    }
    static QString Edit(CProgramFileXferDlg& dialog, const char* id) {
        return Control<QLineEdit>(dialog, id).text();
    }
    static QString Status(CProgramFileXferDlg& dialog) { return Control<QLabel>(dialog, "1284").text(); }
    static std::vector<std::string> Column(const CProgramFileXferDlg& dialog, int column) {
        std::vector<std::string> texts;
        for (int row = 0; row < dialog.RowCount(); ++row) {
            texts.push_back(dialog.RowText(row, column));
        }
        return texts;
    }
    static bool Busy(CProgramFileXferDlg& dialog) {
        return !Control<QPushButton>(dialog, "1285").isEnabled() &&
               Control<QPushButton>(dialog, "2").text() == QLatin1String("Cancel");
    }
    static void Select(CProgramFileXferDlg& dialog, std::initializer_list<int> rows) {
        auto& list = Control<QTreeWidget>(dialog, "1004");
        for (int row : rows) {
            list.topLevelItem(row)->setSelected(true);
        }
    }

    // Opens the dialog with every other position answering at once (the
    // rows, top down: POS 4, POS 3, POS 2; POS 3 is not asked when this
    // position controls the system, else it stays silent).
    std::unique_ptr<CProgramFileXferDlg> OpenAnswered() {
        auto dialog = std::make_unique<CProgramFileXferDlg>(nullptr, m_services);
        Tell(*dialog, Diag::kMsgProgramInfo, kPos4);
        if (!State().IsControlling()) {
            Tick(*dialog, 30);
        }
        Tell(*dialog, Diag::kMsgProgramInfo, kPos2);
        m_packets.Take();
        DiagCalls();
        return dialog;
    }

    // The 195/0 to a position: the archive's path, padded to 128 bytes.
    std::string ExpandPacket(uint16_t to) const {
        std::vector<uint8_t> bytes{0x00, static_cast<uint8_t>(to), 0x00, 0x15, 0xC3, 0x00, 0x80};
        const std::string path = (m_temp.Path() / "PgmFiles.zip").string();
        bytes.insert(bytes.end(), path.begin(), path.end());
        bytes.resize(7 + 128, 0);
        return HexText(bytes);
    }
};

TEST_F(ProgramFileXferTest, OpeningAsksEachOtherPositionInTurnAndShowsItsTimes) {
    CProgramFileXferDlg dialog(nullptr, m_services);
    EXPECT_EQ(Edit(dialog, "1286"), QStringLiteral("POS 1"));
    EXPECT_EQ(Edit(dialog, "1288"), QStringLiteral("No"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Programming File Transfer"));
    EXPECT_TRUE(Control<QCheckBox>(dialog, "1009").isChecked());
    EXPECT_EQ(Column(dialog, 0), (std::vector<std::string>{"POS 4", "POS 3", "POS 2"}));
    EXPECT_EQ(Column(dialog, 3), (std::vector<std::string>{"Ready", "Off Line", "Ready"}));
    EXPECT_EQ(dialog.RunState(), CProgramFileXferDlg::kQuerying);
    EXPECT_TRUE(Busy(dialog));
    EXPECT_EQ(Control<QGroupBox>(dialog, "1289").title(), QStringLiteral("Querying Positions"));
    EXPECT_EQ(DiagCalls(), std::vector<std::string>{"window"});
    EXPECT_EQ(m_packets.Take(), std::vector<std::string>{"00 18 00 15 92 10 00"});
    EXPECT_EQ(Edit(dialog, "1218"), QStringLiteral("POS 4"));

    // An answer of a position not being asked changes nothing.
    Pic(kPos4).SetProgramFileInfo(86400, 0, 0, 2 * 86400 + 3661);
    Tell(dialog, Diag::kMsgProgramInfo, kPos2);
    EXPECT_EQ(dialog.RowText(0, 1), "");
    EXPECT_TRUE(m_packets.Take().empty());
    Tell(dialog, Diag::kMsgProgramInfo, kPos4);
    EXPECT_EQ(dialog.RowText(0, 1), "01/02/70 00:00:00");
    EXPECT_EQ(dialog.RowText(0, 2), "01/03/70 01:01:01");
    // Not controlling the system, it also asks the position that is not on line.
    EXPECT_EQ(m_packets.Take(), std::vector<std::string>{"00 17 00 15 92 10 00"});
    // Silent for 3 s: "Off Line", and on to the next.
    Tick(dialog, 29);
    EXPECT_EQ(dialog.RowText(1, 4), "");
    Tick(dialog, 1);
    EXPECT_EQ(dialog.RowText(1, 4), "Off Line");
    EXPECT_EQ(m_packets.Take(), std::vector<std::string>{"00 16 00 15 92 10 00"});
    Tell(dialog, Diag::kMsgProgramInfo, kPos2);
    EXPECT_EQ(dialog.RunState(), CProgramFileXferDlg::kIdle);
    EXPECT_FALSE(Busy(dialog));
    EXPECT_EQ(Control<QPushButton>(dialog, "2").text(), QStringLiteral("OK"));
    EXPECT_EQ(Control<QGroupBox>(dialog, "1289").title(), QStringLiteral("Transfer Progress"));
    EXPECT_EQ(Edit(dialog, "1218"), QString());
    EXPECT_EQ(DiagCalls(), std::vector<std::string>{"nowindow"});
}

TEST_F(ProgramFileXferTest, TheControllingPositionAsksOnlyThePositionsOnLine) {
    State().SetTemporaryScp();
    Pic(kPos2).SetReady(0);
    Pic(kPos4).SetReady(0);
    CProgramFileXferDlg dialog(nullptr, m_services);
    EXPECT_EQ(Edit(dialog, "1288"), QStringLiteral("TSCP"));
    EXPECT_EQ(dialog.RunState(), CProgramFileXferDlg::kIdle);
    EXPECT_TRUE(m_packets.Take().empty());
    EXPECT_FALSE(Busy(dialog));
}

TEST_F(ProgramFileXferTest, StartSendsTheArchiveToEachTargetExpandsItAndRestartsThem) {
    auto dialog = OpenAnswered();
    Select(*dialog, {0, 1, 2});  // POS 3 is not on line: no target
    dialog->OnStart();
    // Every position's card tests stop, the alarm tone stays.
    EXPECT_EQ(Settings(), (std::vector<int>{0, 0, 0, 0, 5, 0, 0, 0, 0}));
    const std::filesystem::path archive = m_temp / "PgmFiles.zip";
    std::ifstream in(archive, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(CheckConfigZip(bytes), kZipOk);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("vexl/groups/QELMAP.DAT"), std::string::npos);
    EXPECT_NE(text.find("vexl/groups/day/MAIN.SCN"), std::string::npos);
    EXPECT_EQ(text.find("notes.txt"), std::string::npos);

    EXPECT_EQ(DiagCalls(), (std::vector<std::string>{"broadcast", "send:24"}));
    EXPECT_EQ(Status(*dialog), QStringLiteral("Transfer in progress"));
    EXPECT_EQ(Edit(*dialog, "1005"), QStringLiteral("1"));
    EXPECT_EQ(Edit(*dialog, "1007"), QStringLiteral("2"));
    EXPECT_EQ(Edit(*dialog, "1218"), QStringLiteral("POS 4"));
    EXPECT_TRUE(Busy(*dialog));
    auto& progress = Control<QProgressBar>(*dialog, "1282");
    Tell(*dialog, Diag::kMsgTransferProgress, kPos4, 49);
    EXPECT_EQ(progress.value(), 49);
    // News of another position change nothing.
    Tell(*dialog, Diag::kMsgTransferVerified, kPos2);
    EXPECT_TRUE(m_packets.Take().empty());
    Tell(*dialog, Diag::kMsgTransferVerified, kPos4);
    EXPECT_EQ(m_packets.Take(), std::vector<std::string>{ExpandPacket(kPos4)});
    EXPECT_EQ(Status(*dialog), QStringLiteral("Expanding compressed file"));
    EXPECT_EQ(progress.maximum(), 600);
    Tick(*dialog, 3);
    EXPECT_EQ(progress.value(), 5);  // the counter advances by two a tick
    Tell(*dialog, Diag::kMsgArchiveExpanded, kPos4);
    EXPECT_EQ(dialog->RowText(0, 4), "Complete");
    EXPECT_EQ(DiagCalls(), std::vector<std::string>{"send:22"});
    EXPECT_EQ(Edit(*dialog, "1005"), QStringLiteral("2"));
    Tell(*dialog, Diag::kMsgTransferVerified, kPos2);
    EXPECT_EQ(m_packets.Take(), std::vector<std::string>{ExpandPacket(kPos2)});
    Tell(*dialog, Diag::kMsgArchiveExpanded, kPos2);

    EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{"00 18 00 15 C4 00 00", "00 16 00 15 C4 00 00"}));
    EXPECT_EQ(Column(*dialog, 4), (std::vector<std::string>{"Restarted", "Off Line", "Restarted"}));
    EXPECT_EQ(Status(*dialog), QStringLiteral("All positions complete"));
    EXPECT_EQ(dialog->RunState(), CProgramFileXferDlg::kIdle);
    EXPECT_FALSE(Busy(*dialog));
    Tell(*dialog, Diag::kMsgRestartAcknowledged, kPos2);
    EXPECT_EQ(dialog->RowText(2, 4), "Complete");

    // A second Start in the same opening sends the archive already built.
    Select(*dialog, {0});
    Control<QTreeWidget>(*dialog, "1004").topLevelItem(2)->setSelected(false);
    std::filesystem::remove(archive);
    dialog->OnStart();
    EXPECT_EQ(DiagCalls(), std::vector<std::string>{"send:24"});
    EXPECT_FALSE(std::filesystem::exists(archive));
    m_script.Box(IDYES).Box(IDYES);
    dialog->reject();
    // Closing puts the settings back and tells every position.
    EXPECT_EQ(Settings(), (std::vector<int>{1, 1, 1, 1, 5, 1, 1, 1, 1}));
    EXPECT_EQ(DiagCalls(), (std::vector<std::string>{"resetsend", "broadcast", "resume", "nowindow"}));
    EXPECT_EQ(dialog->RowText(0, 4), "Cancelled");
    // Closed, it hears nothing more.
    Tell(*dialog, Diag::kMsgRestartAcknowledged, kPos4);
    EXPECT_EQ(dialog->RowText(0, 4), "Cancelled");
}

TEST_F(ProgramFileXferTest, AFailedTargetIsMarkedAndTheTransferGoesOn) {
    struct SCase {
        const char* what;
        std::function<void(ProgramFileXferTest&, CProgramFileXferDlg&)> fail;
    };
    const SCase cases[] = {
        {"transfer failed",
         [](ProgramFileXferTest&, CProgramFileXferDlg& d) { Tell(d, Diag::kMsgTransferFailed, kPos4); }},
        {"expansion failed",
         [](ProgramFileXferTest&, CProgramFileXferDlg& d) {
             Tell(d, Diag::kMsgExpansionFailed, kPos4);  // not expanding yet: nothing
             EXPECT_EQ(d.RowText(0, 4), "");
             Tell(d, Diag::kMsgTransferVerified, kPos4);
             Tell(d, Diag::kMsgExpansionFailed, kPos4);
         }},
        {"expansion too slow",
         [](ProgramFileXferTest&, CProgramFileXferDlg& d) {
             Tell(d, Diag::kMsgTransferVerified, kPos4);
             Tick(d, 300);
             EXPECT_EQ(d.RowText(0, 4), "");
             Tick(d, 1);
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto dialog = OpenAnswered();
        Select(*dialog, {0, 2});
        dialog->OnStart();
        DiagCalls();
        c.fail(*this, *dialog);
        EXPECT_EQ(dialog->RowText(0, 4), "Error");
        EXPECT_EQ(DiagCalls(), std::vector<std::string>{"send:22"});
        m_packets.Take();
        Tell(*dialog, Diag::kMsgTransferVerified, kPos2);
        Tell(*dialog, Diag::kMsgArchiveExpanded, kPos2);
        // Only the position that took the files restarts; the failed one
        // keeps its "Error".
        EXPECT_EQ(m_packets.Take(), (std::vector<std::string>{ExpandPacket(kPos2), "00 16 00 15 C4 00 00"}));
        EXPECT_EQ(Column(*dialog, 4), (std::vector<std::string>{"Error", "Off Line", "Restarted"}));
    }
}

// A position that could not expand the archive shows the reason it gave:
// the bound the archive passed, a refused or damaged archive, or a plain
// "Error" for a fault of its disk or no reason at all.
TEST_F(ProgramFileXferTest, AFailedExpansionShowsTheReasonThePositionGave) {
    const std::pair<uintptr_t, const char*> cases[] = {
        {0, "Error"},
        {kZipCannotWrite, "Error"},
        {kZipRefused, "Refused"},
        {kZipDamaged, "Damaged"},
        {kZipTooMany, "Too Many Files"},
        {kZipTooLarge, "File Too Large"},
        {kZipTooLargeInAll, "Too Large"},
        {kZipTooDeep, "Too Deep"},
    };
    for (const auto& [reason, text] : cases) {
        SCOPED_TRACE(text);
        auto dialog = OpenAnswered();
        Select(*dialog, {0});
        dialog->OnStart();
        Tell(*dialog, Diag::kMsgTransferVerified, kPos4);
        Tell(*dialog, Diag::kMsgExpansionFailed, kPos4, reason);
        EXPECT_EQ(dialog->RowText(0, 4), text);
        EXPECT_EQ(dialog->RunState(), CProgramFileXferDlg::kIdle);
    }
}

// A configuration that no position would take is not sent: the operator is
// told which bound it passes and which file, and nobody is touched.
TEST_F(ProgramFileXferTest, AConfigurationPastABoundIsRefusedBeforeAnythingIsSent) {
    const std::filesystem::path big = m_temp / "groups" / "day" / "BIG.SCN";
    std::ofstream{big};
    std::filesystem::resize_file(big, 17 << 20);
    auto dialog = OpenAnswered();
    Select(*dialog, {0});
    m_script.Box(IDOK);
    dialog->OnStart();
    EXPECT_EQ(m_script.Boxes(),
              std::vector<std::string>{"Error: Unable to build compressed file for transfer to positions\n"
                                       "Nothing was sent: the file day/BIG.SCN holds 17,825,792 bytes, more "
                                       "than the 16,777,216 a file of a configuration archive may hold."});
    EXPECT_FALSE(std::filesystem::exists(m_temp / "PgmFiles.zip"));
    EXPECT_EQ(DiagCalls(), std::vector<std::string>{"broadcast"});
    EXPECT_TRUE(m_packets.Take().empty());
    EXPECT_EQ(dialog->RunState(), CProgramFileXferDlg::kIdle);
}

// An archive larger than a position takes (files that do not compress,
// just under the total, and the archive's headers over it) is not offered:
// the operator is told both sizes and nothing goes out. One of exactly the
// bound is sent. The archive built is made that large, sparse, in its place.
TEST_F(ProgramFileXferTest, AnArchiveLargerThanAPositionTakesIsNotOffered) {
    auto dialog = OpenAnswered();
    Select(*dialog, {0});
    dialog->OnStart();
    Tell(*dialog, Diag::kMsgTransferFailed, kPos4);
    ASSERT_EQ(DiagCalls(), (std::vector<std::string>{"broadcast", "send:24"}));
    const std::filesystem::path archive = m_temp / "PgmFiles.zip";

    std::filesystem::resize_file(archive, Diag::kMaxArchiveBytes);
    dialog->OnStart();
    EXPECT_EQ(DiagCalls(), std::vector<std::string>{"send:24"});
    EXPECT_EQ(dialog->RunState(), CProgramFileXferDlg::kTransferring);
    Tell(*dialog, Diag::kMsgTransferFailed, kPos4);

    std::filesystem::resize_file(archive, Diag::kMaxArchiveBytes + 1);
    m_packets.Take();
    m_script.Box(IDOK);
    dialog->OnStart();
    EXPECT_EQ(m_script.Boxes(),
              std::vector<std::string>{"Error: The compressed file (268,435,457 bytes) is larger "
                                       "than a position accepts (268,435,456 bytes)"});
    EXPECT_TRUE(DiagCalls().empty());
    EXPECT_TRUE(m_packets.Take().empty());
    EXPECT_EQ(dialog->RunState(), CProgramFileXferDlg::kIdle);
    EXPECT_FALSE(Busy(*dialog));
    EXPECT_EQ(Status(*dialog), QString());
}

TEST_F(ProgramFileXferTest, CancellingTheCurrentTargetButNotTheRestGoesOn) {
    auto dialog = OpenAnswered();
    Select(*dialog, {0, 2});
    dialog->OnStart();
    DiagCalls();
    // No to the first question keeps the transfer going.
    m_script.Box(IDNO);
    dialog->reject();
    EXPECT_EQ(dialog->RunState(), CProgramFileXferDlg::kTransferring);
    EXPECT_TRUE(DiagCalls().empty());
    m_script.Box(IDYES).Box(IDNO);
    dialog->reject();
    EXPECT_EQ(m_script.Boxes(),
              (std::vector<std::string>{"Are you sure you wish to cancel the current file transfer?",
                                        "Are you sure you wish to cancel the current file transfer?",
                                        "Do you wish to cancel the file transer to remaining positions?"}));
    EXPECT_EQ(dialog->RowText(0, 4), "Cancelled");
    EXPECT_EQ(DiagCalls(), (std::vector<std::string>{"resetsend", "send:22"}));
    EXPECT_EQ(dialog->RunState(), CProgramFileXferDlg::kTransferring);
    // A late word of the cancelled position changes nothing.
    Tell(*dialog, Diag::kMsgArchiveExpanded, kPos4);
    EXPECT_EQ(dialog->RowText(0, 4), "Cancelled");
}

TEST_F(ProgramFileXferTest, StartAndRestartRefuseWithoutTargetsOrArchive) {
    auto dialog = OpenAnswered();
    m_script.Box(IDOK).Box(IDOK).Box(IDOK).Box(IDOK);
    dialog->OnStart();
    Select(*dialog, {1});  // POS 3, not on line
    dialog->OnStart();
    dialog->OnRestartSelected();
    // The groups folder holds no configuration: no archive, nobody touched.
    std::filesystem::remove_all(m_temp / "groups");
    std::filesystem::create_directories(m_temp / "groups");
    Select(*dialog, {0});
    dialog->OnStart();
    EXPECT_EQ(m_script.Boxes(), (std::vector<std::string>{
                                    "No positions selected.", "None of the selected positions are on line",
                                    "None of the selected positions are on line",
                                    "Error: Unable to build compressed file for transfer to positions"}));
    EXPECT_EQ(Status(*dialog), QString());
    EXPECT_EQ(DiagCalls(), std::vector<std::string>{"broadcast"});
    EXPECT_TRUE(m_packets.Take().empty());
    EXPECT_EQ(dialog->RunState(), CProgramFileXferDlg::kIdle);
}

// The card tests stop on every position while an archive is built and
// sent; a build that fails and is tried again must still leave the settings
// of before the first try to be put back on closing.
TEST_F(ProgramFileXferTest, ABuildTriedAgainAfterAFailureStillPutsTheSettingsBack) {
    std::filesystem::remove_all(m_temp / "groups");
    std::filesystem::create_directories(m_temp / "groups");
    auto dialog = OpenAnswered();
    Select(*dialog, {0});
    m_script.Box(IDOK).Box(IDOK);
    dialog->OnStart();
    dialog->OnStart();
    EXPECT_EQ(m_script.Boxes().size(), 2U);
    EXPECT_EQ(Settings(), (std::vector<int>{0, 0, 0, 0, 5, 0, 0, 0, 0}));
    dialog->reject();
    EXPECT_EQ(Settings(), (std::vector<int>{1, 1, 1, 1, 5, 1, 1, 1, 1}));
}

TEST_F(ProgramFileXferTest, RestartSelectedRestartsOnlySelectedPositionsOnLine) {
    auto dialog = OpenAnswered();
    Select(*dialog, {1, 2});
    m_script.Box(IDNO);
    dialog->OnRestartSelected();
    EXPECT_TRUE(m_packets.Take().empty());
    m_script.Box(IDYES);
    dialog->OnRestartSelected();
    EXPECT_EQ(m_script.Boxes().back(), "Are you sure that you want to restart the selected positions?");
    EXPECT_EQ(m_packets.Take(), std::vector<std::string>{"00 16 00 15 C4 00 00"});
    EXPECT_EQ(Column(*dialog, 4), (std::vector<std::string>{"", "Off Line", "Restarted"}));
    EXPECT_FALSE(Busy(*dialog));
}

TEST_F(ProgramFileXferTest, InDemoModeTheListStaysEmptyStartRefusesAndClosingKeepsTheSettings) {
    State().SetState(PS_DEMO_MODE);
    CProgramFileXferDlg dialog(nullptr, m_services);
    EXPECT_EQ(dialog.RowCount(), 0);
    EXPECT_TRUE(m_packets.Take().empty());
    m_script.Box(IDOK);
    dialog.OnStart();
    EXPECT_EQ(m_script.Boxes(),
              std::vector<std::string>{"Currently in Demo Mode, cannot transfer data to positions"});
    EXPECT_FALSE(std::filesystem::exists(m_temp / "PgmFiles.zip"));
    dialog.reject();
    EXPECT_EQ(Settings(), (std::vector<int>{1, 1, 1, 1, 5, 1, 1, 1, 1}));
}

}  // namespace
