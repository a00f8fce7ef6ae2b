// The software download run at a position program against the simulated
// rack: the position (the probe) loads a card with its background
// diagnostics thread running, which spreads the reduced diagnostic settings
// to every position and puts them back; a second position takes them.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "model/cards/CCardDef.h"
#include "tests/rack/integration/CRackSession.h"
#include "tests/rack/integration/RackRoot.h"

namespace fs = std::filesystem;

namespace {

// One full record at 0x0100 and the end record.
const std::vector<std::string> kRackProgram = {":10010000214601360121470136007EFE09D2190140", ":00000001FF"};
// The rack's note of FIRE's image at 0x0100 (the bank follows the card's
// hardware revision).
constexpr const char* kFireImage = " 0100: 21 46 01 36 01 21 47 01 36 00 7E FE 09 D2 19 01";
constexpr const char* kOutsideText =
    " is not inside the program folder and was not used. The card was not loaded.";
constexpr const char* kDemoMessage =
    "message The system is in Demo Mode and cannot communicate with the CIC or PIC";

// The technician's settings: card polling, the TRC audio tests and the
// alarm tone (settings 1, 2 and 5, low byte first); during the download all
// but the alarm tone are 0.
constexpr const char* kOwnSettings =
    "01000000 01000000 00000000 00000000 01000000 00000000 00000000 00000000 00000000";
constexpr const char* kReducedSettings =
    "00000000 00000000 00000000 00000000 01000000 00000000 00000000 00000000 00000000";

// The settings packet (0x81/0) from POS 1 to POS 2 with these settings.
std::string SettingsPacket(const std::string& groups) {
    std::string bytes = "00 02 00 01 81 00 24";
    for (const char c : groups) {
        if (c == ' ') {
            continue;
        }
        if (bytes.size() % 3 == 2) {
            bytes += ' ';
        }
        bytes += c;
    }
    return bytes;
}

// The number of settings the probe reported so far.
size_t SettingsReported(const CChildProcess& probe) {
    return CProbeLines(probe).After("settings ").size();
}

// Whether the probe reported the reduced settings and after them its own
// again, among the settings it reported after the first `before`, waiting up
// to 20 s. A position starts with the reduced settings (only the alarm tone
// on) until it reads its own, so what it reported before the download must
// not count.
bool WaitForReducedThenOwn(const CChildProcess& probe, size_t before) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        const std::vector<std::string> seen = CProbeLines(probe).After("settings ");
        const auto from = seen.begin() + static_cast<std::ptrdiff_t>(std::min(before, seen.size()));
        const auto reduced = std::find(from, seen.end(), kReducedSettings);
        if (reduced != seen.end() && std::find(reduced, seen.end(), kOwnSettings) != seen.end()) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// The positions POS 1 (0:1, the technician's, controlling) and POS 2 (0:2)
// and the TRC FIRE (0:5).
class DownloadPositionsRackTest : public ::testing::Test {
protected:
    DownloadPositionsRackTest()
        : m_session(
              {{"POS 1", kCardTypePic, 0, 1}, {"POS 2", kCardTypePic, 0, 2}, {"FIRE", kCardTypeTrc, 0, 5}},
              "POS 1") {}

    // A root of its own for the position at `index`, copied from the
    // session's.
    fs::path OwnRoot(size_t index) {
        const fs::path root = m_session.Root().parent_path() / ("root" + std::to_string(index + 1));
        if (!fs::exists(root)) {
            fs::copy(m_session.Root(), root, fs::copy_options::recursive);
        }
        return root;
    }
    // The technician's program folder with FIRE's files (plain or banked).
    void WritePrograms(const fs::path& root) {
        fs::create_directories(root / "PROGRAM");
        for (const char* name : {"trc.hex", "trc2.hex", "trc2cpld.hex"}) {
            WriteLines(root / "PROGRAM" / name);
        }
    }
    static void WriteLines(const fs::path& path) {
        std::ofstream file(path, std::ios::binary);
        for (const std::string& line : kRackProgram) {
            file << line << "\r\n";
        }
    }

    // Starts POS 1 loading the cards `download` and POS 2 reporting its
    // settings; true once both run.
    bool StartBoth(const std::string& download) {
        if (!m_session.Ready() ||
            !WriteRackDiagSettings(OwnRoot(0),
                                   {.cardPolling = true, .trcAudioTest = true, .alarmTone = true}) ||
            !m_session.StartRack({"0:1", "0:2"})) {
            return false;
        }
        const std::vector<std::vector<std::string>> options = {
            {"--diag-dialog", "download:" + download, "--settings", "on"}, {"--settings", "on"}};
        for (size_t i = 0; i < options.size(); ++i) {
            std::vector<std::string> arguments{"--root", OwnRoot(i).string()};
            arguments.insert(arguments.end(), options[i].begin(), options[i].end());
            m_probes.push_back(&m_session.StartProbe(i, arguments, CRackSession::kFeatureSpeed));
        }
        return std::all_of(m_probes.begin(), m_probes.end(),
                           [](const CChildProcess* probe) { return WaitForProbeLine(*probe, "state 10"); });
    }

    CRackSession m_session;
    std::vector<CChildProcess*> m_probes;
};

TEST_F(DownloadPositionsRackTest, EveryPositionTakesTheSettingsZeroedButTheAlarmToneAndThenBack) {
    WritePrograms(OwnRoot(0));
    ASSERT_TRUE(StartBoth("5")) << m_session.Describe();
    CChildProcess& technician = *m_probes[0];
    CChildProcess& other = *m_probes[1];
    for (const CChildProcess* position : m_probes) {
        ASSERT_TRUE(WaitForProbeLine(*position, std::string("settings ") + kOwnSettings))
            << m_session.Describe();
    }
    const size_t technicianBefore = SettingsReported(technician);
    const size_t otherBefore = SettingsReported(other);

    technician.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(technician, "message All cards complete", std::chrono::seconds(30)))
        << m_session.Describe();
    ASSERT_TRUE(WaitForProbeLine(technician, "download ended 0"));
    const std::vector<std::string> notes = m_session.FlashNotes();
    ASSERT_FALSE(notes.empty()) << m_session.Describe();
    for (const std::string& note : notes) {
        EXPECT_TRUE(note.starts_with("# flash 0:5 bank ") && note.ends_with(kFireImage)) << note;
    }

    // Both positions held the reduced settings while the card loaded, then
    // the technician's own again.
    EXPECT_TRUE(WaitForReducedThenOwn(technician, technicianBefore)) << m_session.Describe();
    EXPECT_TRUE(WaitForReducedThenOwn(other, otherBefore)) << m_session.Describe();

    // At the rack: the reduced settings went out before FIRE was erased,
    // the technician's own after it was reset.
    const std::vector<std::string> transcript = m_session.Transcript();
    const auto at = [&](const std::string& bytes) {
        return std::find(transcript.begin(), transcript.end(), "0:1 -> " + bytes);
    };
    const auto zeroed = at(SettingsPacket(kReducedSettings));
    const auto erase = at("00 05 00 01 C0 00 00");
    const auto reset = at("00 05 00 01 C1 00 00");
    ASSERT_NE(zeroed, transcript.end()) << m_session.Describe();
    ASSERT_NE(erase, transcript.end());
    ASSERT_NE(reset, transcript.end());
    EXPECT_LT(zeroed, erase);
    EXPECT_NE(std::find(reset, transcript.end(), "0:1 -> " + SettingsPacket(kOwnSettings)), transcript.end());
}

TEST_F(DownloadPositionsRackTest, AFileLinkedOutsideTheProgramFolderIsNeverSent) {
    const fs::path root = OwnRoot(0);
    WritePrograms(root);
    const fs::path outside = m_session.Root().parent_path() / "outside.hex";
    WriteLines(outside);
    for (const char* name : {"trc.hex", "trc2.hex"}) {
        fs::remove(root / "PROGRAM" / name);
        fs::create_symlink(outside, root / "PROGRAM" / name);
    }
    ASSERT_TRUE(StartBoth("5")) << m_session.Describe();
    CChildProcess& technician = *m_probes[0];
    technician.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(technician, "download ended 0")) << m_session.Describe();
    const CProbeLines lines(technician);
    // FIRE's main file, plain or banked by its hardware revision.
    const std::vector<std::string> refused = lines.After("message The software file ");
    ASSERT_EQ(refused.size(), 1U) << m_session.Describe();
    EXPECT_TRUE(refused[0].starts_with("trc") && refused[0].ends_with(kOutsideText)) << refused[0];
    EXPECT_TRUE(lines.Has("error raise 319 0x0005")) << m_session.Describe();
    EXPECT_EQ(m_session.SentCount("0:1", "00 05 00 01 C0 00 00"), 0U);
    EXPECT_TRUE(m_session.FlashNotes().empty());
}

TEST_F(DownloadPositionsRackTest, InDemoModeNeitherACardNorAnUnreadyCicIsLoaded) {
    WritePrograms(m_session.Root());
    WriteLines(m_session.Root() / "PROGRAM" / "cic.hex");
    ASSERT_TRUE(m_session.Ready()) << m_session.Error();
    ASSERT_TRUE(m_session.StartRack({"0:1"}, {"silent cic"})) << m_session.Describe();
    for (const char* cards : {"5", "cic"}) {
        SCOPED_TRACE(cards);
        CChildProcess& position = m_session.StartProbe(
            0,
            {"--cic-dialog", "demo", "--diag-dialog", std::string("download:") + cards, "--settings", "on"},
            CRackSession::kFeatureSpeed);
        ASSERT_TRUE(WaitForProbeLine(position, "notify 1041 0")) << m_session.Describe();
        position.Signal(SIGUSR1);
        ASSERT_TRUE(WaitForProbeLine(position, kDemoMessage)) << m_session.Describe();
        EXPECT_TRUE(CProbeLines(position).After("download ended").empty()) << "the dialog stays open";
        EXPECT_EQ(CProbeLines(position).After("settings ").size(), 1U) << "the settings were never touched";
        position.Signal(SIGTERM);
    }
    // Nothing was erased, and no settings went out.
    for (const std::string& line : m_session.Transcript()) {
        EXPECT_EQ(line.find(" C0 00 00"), std::string::npos) << line;
        EXPECT_EQ(line.find(" 81 00 24 "), std::string::npos) << line;
    }
}

}  // namespace
