// The technician's diagnostics dialogs at a position against the rack, the
// other positions running their background diagnostics: the programming
// file transfer to every other position, the T1 link test and a card taken
// off line and back.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "model/cards/CCardDef.h"
#include "tests/rack/integration/CRackSession.h"
#include "tests/rack/integration/GroupsFiles.h"

namespace fs = std::filesystem;

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The member names `unzip -l` lists for an archive.
std::vector<std::string> ListedMembers(const fs::path& archive) {
    std::vector<std::string> names;
    const std::string command = "unzip -Z1 '" + archive.string() + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return names;
    }
    std::array<char, 512> line{};
    while (std::fgets(line.data(), static_cast<int>(line.size()), pipe.get()) != nullptr) {
        std::string name = line.data();
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) {
            name.pop_back();
        }
        names.push_back(name);
    }
    return names;
}

// Whether the probe wrote a line starting with `prefix`, waiting up to 20 s.
bool WaitForProbeStart(const CChildProcess& probe, const std::string& prefix) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        const CProbeLines lines(probe);
        for (const std::string& line : lines.Lines()) {
            if (line.starts_with(prefix)) {
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The last line the probe wrote that starts with `prefix`; empty when none.
std::string LastLine(const CChildProcess& probe, const std::string& prefix) {
    std::string last;
    const CProbeLines lines(probe);
    for (const std::string& line : lines.Lines()) {
        if (line.starts_with(prefix)) {
            last = line;
        }
    }
    return last;
}

// Waits up to 20 s until the probe's last line starting with `prefix` holds
// `text`.
bool WaitForLastLine(const CChildProcess& probe, const std::string& prefix, const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (LastLine(probe, prefix).find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// Four positions' PICs (POS 4 with nobody behind it) and a TRC.
std::vector<RackCardSpec> DialogsRackCards() {
    return {{"POS 1", kCardTypePic, 0, 1},
            {"POS 2", kCardTypePic, 0, 2},
            {"POS 3", kCardTypePic, 0, 3},
            {"POS 4", kCardTypePic, 0, 4},
            {"FIRE A", kCardTypeTrc, 0, 5}};
}

class RackDiagDialogs : public ::testing::Test {
protected:
    RackDiagDialogs() : m_session(DialogsRackCards(), "POS 1") {}

    // A root of its own for the position at `index`, copied from the
    // session's.
    fs::path OwnRoot(size_t index) {
        const fs::path root = m_session.Root().parent_path() / ("root" + std::to_string(index + 1));
        if (!fs::exists(root)) {
            fs::copy(m_session.Root(), root, fs::copy_options::recursive);
        }
        return root;
    }

    // Starts the positions at `pics`, each on a root of its own, the one at
    // `driven` with these options; true once every one runs.
    bool Start(const std::vector<std::string>& pics, size_t driven, const std::vector<std::string>& options) {
        if (!m_session.Ready() || !m_session.StartRack(pics)) {
            return false;
        }
        for (size_t i = 0; i < pics.size(); ++i) {
            std::vector<std::string> arguments{"--root", OwnRoot(i).string()};
            if (i == driven) {
                arguments.insert(arguments.end(), options.begin(), options.end());
            }
            m_probes.push_back(&m_session.StartProbe(i, arguments, CRackSession::kFeatureSpeed));
        }
        return std::all_of(m_probes.begin(), m_probes.end(),
                           [](const CChildProcess* probe) { return WaitForProbeLine(*probe, "state 10"); });
    }

    // Starts one position at 0:1 whose CIC is silent, so that it runs in
    // Demo Mode, with these options; true once it does.
    CChildProcess* StartInDemoMode(const std::vector<std::string>& options) {
        if (!m_session.Ready() || !m_session.StartRack({"0:1"}, {"silent cic"})) {
            return nullptr;
        }
        std::vector<std::string> arguments{"--cic-dialog", "demo"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        CChildProcess& probe = m_session.StartProbe(0, arguments, CRackSession::kFeatureSpeed);
        return WaitForProbeLine(probe, "notify 1041 0") ? &probe : nullptr;
    }

    CRackSession m_session;
    std::vector<CChildProcess*> m_probes;
};

TEST_F(RackDiagDialogs, TheTransferReachesEveryPositionOnLineAndRestartsThem) {
    // POS 2 sends its newer screens to POS 1 and POS 3; POS 4 is silent.
    const fs::path senderGroups = OwnRoot(1) / "GROUPS";
    WriteFileBytes(senderGroups / "DAY" / "MAIN.SCN", std::string(600, 'S') + "\xFF new");
    WriteFileBytes(senderGroups / "NIGHT" / "NIGHT.SCN", "night");
    WriteFileBytes(senderGroups / "README.TXT", "not configuration");
    for (size_t receiver : {0U, 2U}) {
        WriteFileBytes(OwnRoot(receiver) / "GROUPS" / "DAY" / "MAIN.SCN", "old");
    }
    ASSERT_TRUE(Start({"0:1", "0:2", "0:3"}, 1, {"--diag-dialog", "transfer"})) << m_session.Describe();
    CChildProcess& sender = *m_probes[1];

    // Opening asks each other position in turn: POS 4 (top row) reads
    // "Off Line" after its 3 s, the others show their times.
    sender.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(sender, "xfer row 0 POS 4|||Off Line|Off Line")) << m_session.Describe();
    ASSERT_TRUE(WaitForProbeLine(sender, "xfer run 0")) << m_session.Describe();
    EXPECT_TRUE(m_session.Sent("0:2", "00 04 00 02 92 10 00"));
    for (const char* row : {"xfer row 1 POS 3|", "xfer row 2 POS 1|"}) {
        const std::string line = LastLine(sender, row);
        EXPECT_TRUE(line.ends_with("|Ready|")) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '/'), 4) << "two dates: " << line;
    }

    // Start: every row selected, the two on line are sent to, expanded and
    // restarted.
    sender.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(sender, "xfer status All positions complete", std::chrono::seconds(60)))
        << m_session.Describe();
    EXPECT_TRUE(m_session.Sent("0:2", "00 01 00 02 C4 00 00"));
    EXPECT_TRUE(m_session.Sent("0:2", "00 03 00 02 C4 00 00"));
    EXPECT_TRUE(WaitForProbeLine(*m_probes[0], "restart asked 2"));
    EXPECT_TRUE(WaitForProbeLine(*m_probes[2], "restart asked 2"));
    // The restarts are acknowledged.
    for (const char* row : {"xfer row 1 POS 3|", "xfer row 2 POS 1|"}) {
        EXPECT_TRUE(WaitForLastLine(sender, row, "|Complete")) << LastLine(sender, row);
    }
    EXPECT_TRUE(LastLine(sender, "xfer row 0 ").ends_with("|Off Line")) << "POS 4 is no target";

    // The archive holds only the groups folder's configuration files.
    const std::vector<std::string> members = ListedMembers(OwnRoot(1) / "PgmFiles.zip");
    ASSERT_FALSE(members.empty());
    for (const std::string& name : members) {
        const std::string lower = Lower(name);
        EXPECT_TRUE(name.starts_with("vexl/groups/") && (lower.ends_with(".dat") || lower.ends_with(".scn")))
            << name;
    }
    EXPECT_NE(std::find(members.begin(), members.end(), "vexl/groups/NIGHT/NIGHT.SCN"), members.end());
    // Each target's configuration ends as the sender's, byte for byte.
    for (size_t receiver : {0U, 2U}) {
        EXPECT_EQ(ConfigurationFiles(OwnRoot(receiver) / "GROUPS"), ConfigurationFiles(senderGroups))
            << "position " << receiver + 1;
    }
    sender.Signal(SIGUSR1);
    EXPECT_TRUE(WaitForProbeLine(sender, "dialog closed"));
}

TEST_F(RackDiagDialogs, TheT1LinkTestShowsWhatTheCicAnswers) {
    ASSERT_TRUE(Start({"0:1"}, 0, {"--diag-dialog", "t1"})) << m_session.Describe();
    CChildProcess& position = *m_probes[0];
    struct SCase {
        const char* script;
        const char* counts;
        const char* explanation;
    };
    const SCase cases[] = {
        {"t1 10 10 0", "t1 counts 10 10 0 ", "t1 explanation T1 link operational is normal"},
        {"t1 10 10 2", "t1 counts 10 10 2 ", "t1 explanation T1 link operation is marginal."},
        {"t1 10 9 0", "t1 counts 10 9  0 ", "t1 explanation T1 link operation is unacceptable."},
        {"t1 down", "t1 counts 10 0  0 ", "t1 explanation The T1 link is not operational."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_EQ(m_session.Command(c.script), "ok");
        position.Signal(SIGUSR1);
        ASSERT_TRUE(WaitForProbeStart(position, c.explanation)) << m_session.Describe();
        EXPECT_TRUE(CProbeLines(position).Has(c.counts)) << LastLine(position, "t1 counts");
        position.Signal(SIGUSR1);
        ASSERT_TRUE(WaitForProbeLine(position, "dialog closed"));
        // The next opening is told apart by its own lines.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // A silent CIC: after 6 s the dialog says so.
    ASSERT_EQ(m_session.Command("silent cic"), "ok");
    position.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeStart(
        position, "t1 explanation The T1 Link Test failed because the Computer Interface Card"))
        << m_session.Describe();
    EXPECT_EQ(m_session.SentCount("0:1", "FF FE 00 01 93 00 00"), 5U);
}

TEST_F(RackDiagDialogs, InDemoModeTheT1TestSaysTheCicCannotBeReached) {
    CChildProcess* position = StartInDemoMode({"--diag-dialog", "t1"});
    ASSERT_NE(position, nullptr) << m_session.Describe();
    position->Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeStart(*position,
                                  "t1 explanation The T1 Link Test failed because the system is in demo "
                                  "mode"))
        << m_session.Describe();
}

TEST_F(RackDiagDialogs, InDemoModeTheTransferListsNobodyAndRefusesToStart) {
    CChildProcess* position = StartInDemoMode({"--diag-dialog", "transfer"});
    ASSERT_NE(position, nullptr) << m_session.Describe();
    position->Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(*position, "xfer run 0")) << m_session.Describe();
    position->Signal(SIGUSR1);
    ASSERT_TRUE(
        WaitForProbeLine(*position, "message Currently in Demo Mode, cannot transfer data to positions"))
        << m_session.Describe();
    EXPECT_EQ(LastLine(*position, "xfer row "), "");
    EXPECT_FALSE(fs::exists(m_session.Root() / "PgmFiles.zip"));
}

TEST_F(RackDiagDialogs, ACardTakenOffLineShowsAtTheOtherPositionAndComesBack) {
    ASSERT_TRUE(Start({"0:1", "0:2"}, 0, {"--diag-dialog", "line:5"})) << m_session.Describe();
    CChildProcess& technician = *m_probes[0];
    CChildProcess& other = *m_probes[1];
    technician.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(other, "notify 32835 5")) << m_session.Describe();
    EXPECT_TRUE(m_session.Sent("0:1", "80 00 00 01 94 10 03 00 05 10"));
    // The technician's list shows it too.
    EXPECT_TRUE(WaitForLastLine(technician, "advanced row TRC  FIRE A ", " Off Line "))
        << LastLine(technician, "advanced row ");
    technician.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(other, "notify 32834 5")) << m_session.Describe();
    EXPECT_TRUE(m_session.Sent("0:1", "80 00 00 01 94 10 03 01 05 10"));
    EXPECT_TRUE(WaitForLastLine(technician, "advanced row TRC  FIRE A ", " Ready "))
        << LastLine(technician, "advanced row ");
}

}  // namespace
