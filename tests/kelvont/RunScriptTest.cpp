// scripts/run --rack, the live console from one command: the driver daemon,
// the simulated rack playing a scenario and the position against them, all
// ended by one SIGTERM. And what scripts/run and scripts/make-samples build
// and where they write, on stand-ins for cmake and the programs.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/CProfile.h"
#include "tests/support/CChildProcess.h"
#include "tests/support/CTempDir.h"
#include "tests/support/LoopbackUdp.h"
#include "tools/SampleConfig.h"

namespace {

using namespace std::chrono_literals;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Waits up to `limit` for `text` in the file, after its first `from` bytes.
bool WaitForText(const std::filesystem::path& path, const std::string& text, size_t from,
                 std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (ReadText(path).find(text, from) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// The processes whose command line names `text`, as "PID: command line".
std::vector<std::string> ProcessesNaming(const std::string& text) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::string line = ReadText(entry.path() / "cmdline");
        for (char& c : line) {
            c = c == '\0' ? ' ' : c;
        }
        if (line.find(text) != std::string::npos) {
            found.push_back(pid + ": " + line);
        }
    }
    return found;
}

// One pass of a short scenario: FIRE busy, LINE 1 ringing and an E911 call
// with its number on trunk E1, then all of it over; the rack plays it again
// and again.
constexpr const char* kScenario =
    "# FIRE busy, LINE 1 rings, an E911 call\n"
    "inject 00 01 10 03 21 08 04 00 00 02 00\n"
    "inject 00 01 80 05 32 00 02 00 01\n"
    "inject 00 01 90 08 32 30 12 00 00 00 0E 00 00 00 04 00 06 05 05 05 01 02 01 02 00\n"
    "pause 0.5\n"
    "inject 00 01 10 03 21 00 04 00 00 02 00\n"
    "inject 00 01 80 05 32 00 02 00 00\n"
    "inject 00 01 90 08 32 58 03 00 00 00\n"
    "pause 0.5\n";

// scripts/run --rack on the built programs, playing kScenario on the root
// in dir/root, with its temporary files under dir.
std::unique_ptr<CChildProcess> StartLiveConsole(const CTempDir& dir) {
    std::ofstream(dir / "scenario") << kScenario;
    const std::filesystem::path build = std::filesystem::path(KELVONT_PROGRAM).parent_path().parent_path();
    return std::make_unique<CChildProcess>(
        "/bin/bash",
        std::vector<std::string>{std::string(VEXL_SOURCE_DIR) + "/scripts/run", "--rack", "--no-build",
                                 "--scenario", (dir / "scenario").string(), "--root",
                                 (dir / "root").string()},
        std::vector<std::pair<std::string, std::string>>{{"QT_QPA_PLATFORM", "offscreen"},
                                                         {"VEXL_BUILD_DIR", build.string()},
                                                         {"TMPDIR", dir.Path().string()}});
}

TEST(RunScript, TheLiveConsolePlaysItsScenarioToThePositionAndSigtermEndsAllOfIt) {
    CTempDir dir;
    std::string error;
    ASSERT_TRUE(WriteSampleRoot(dir / "root", error)) << error;
    std::unique_ptr<CChildProcess> console = StartLiveConsole(dir);
    CChildProcess& run = *console;
    ASSERT_TRUE(run.WaitForLine("kelvont: running", 60s)) << JoinedLines(run.Lines());
    // The folder the script names for the rack's transcript and logs.
    constexpr std::string_view kLogsNamed = "its transcript and logs go to ";
    std::filesystem::path logs;
    for (const std::string& line : run.Lines()) {
        if (const size_t at = line.find(kLogsNamed); at != std::string::npos) {
            logs = line.substr(at + kLogsNamed.size());
        }
    }
    ASSERT_FALSE(logs.empty()) << JoinedLines(run.Lines());
    // Against the rack: the position runs on its cards, not in Demo Mode.
    EXPECT_EQ(JoinedLines(run.Lines()).find("Demo Mode"), std::string::npos) << JoinedLines(run.Lines());
    // The scenario keeps reaching the running position, which acknowledges
    // each E911 call to the QTI (card 0x8, opcode 0xA3).
    const auto transcript = logs / "transcript.txt";
    const size_t running = ReadText(transcript).size();
    EXPECT_TRUE(WaitForText(transcript, "0:1 <- 00 01 10 03 21 08 04 00 00 02 00", running, 30s))
        << ReadText(transcript);
    EXPECT_TRUE(WaitForText(transcript, "0:1 -> 00 08 00 01 A3", running, 30s)) << ReadText(transcript);
    EXPECT_FALSE(ProcessesNaming(dir.Path().string()).empty());

    run.Signal(SIGTERM);
    EXPECT_EQ(run.WaitForExit(30s), 0) << JoinedLines(run.Lines());
    // Nothing the script started is left: no program names the test's folder.
    EXPECT_EQ(JoinedLines(ProcessesNaming(dir.Path().string())), "");
    // The folder it named is kept, with the transcript, and named again.
    EXPECT_TRUE(std::filesystem::exists(transcript)) << JoinedLines(run.Lines());
    EXPECT_TRUE(
        run.WaitForLine("scripts/run: the rack's transcript and logs are kept in " + logs.string(), 5s))
        << JoinedLines(run.Lines());
}

// On a root whose server link is on and whose profile names the server's
// port, the live console also starts the stand-in network server there: the
// position registers with it and the link is up.
TEST(RunScript, TheLiveConsoleStartsTheStandInServerTheRootsLinkNames) {
    CTempDir dir;
    std::string error;
    ASSERT_TRUE(WriteSampleRoot(dir / "root", error)) << error;
    const uint16_t serverPort = FreeUdpPort();
    const uint16_t localPort = FreeUdpPort();
    ASSERT_NE(serverPort, 0);
    ASSERT_NE(localPort, 0);
    CChildProcess link(VEXL_NETSERVER_ROOT_PROGRAM,
                       {"--link", std::to_string(serverPort), (dir / "root").string()});
    ASSERT_EQ(link.WaitForExit(30s), 0) << JoinedLines(link.Lines());
    ASSERT_TRUE(
        CProfile(dir / "root" / "WINDOWS" / "kelvont.ini").WriteInt("network", "localport", localPort));
    std::unique_ptr<CChildProcess> console = StartLiveConsole(dir);
    CChildProcess& run = *console;
    EXPECT_TRUE(run.WaitForLine(
        "scripts/run: the stand-in network server answers on 127.0.0.1:" + std::to_string(serverPort), 60s))
        << JoinedLines(run.Lines());
    EXPECT_TRUE(run.WaitForLine("network server link: up, registered with the server", 90s))
        << JoinedLines(run.Lines());

    run.Signal(SIGTERM);
    EXPECT_EQ(run.WaitForExit(30s), 0) << JoinedLines(run.Lines());
    EXPECT_EQ(JoinedLines(ProcessesNaming(dir.Path().string())), "");
}

// scripts/run and scripts/make-samples copied into a repository of their
// own, beside stand-ins for what they call, each writing down how it was
// called: the bootstrap, cmake (whose list of targets is long, as a real
// build folder's is), the sample writer and the position program.
class CScriptStage {
public:
    CScriptStage() {
        namespace fs = std::filesystem;
        for (const char* script : {"run", "make-samples"}) {
            fs::create_directories(m_dir / "repo" / "scripts");
            fs::copy_file(fs::path(VEXL_SOURCE_DIR) / "scripts" / script,
                          m_dir / "repo" / "scripts" / script);
        }
        Stand("repo/scripts/bootstrap", "exit 0\n");
        Stand("bin/cmake",
              "printf '%s\\n' \"$*\" >>\"$STAGE/cmake.calls\"\n"
              "case \" $* \" in\n"
              "  *' --target help '*)\n"
              "    echo 'kelvowin: phony'\n"
              "    for ((i = 0; i < 100000; i++)); do echo \"target$i: phony\" || exit 1; done ;;\n"
              "esac\n");
        Stand("repo/build/default/tools/vexl-make-sample",
              "mkdir -p \"$1/GROUPS\" && printf '%s\\n' \"$1\" >>\"$STAGE/samples.written\"\n");
        Stand("repo/build/default/bin/kelvont", "printf '%s\\n' \"$@\" >\"$STAGE/kelvont.arguments\"\n");
        fs::create_directories(m_dir / "here");
    }

    // Runs `script` of the staged repository with `arguments` in the folder
    // "here" of the stage; its exit status and output.
    std::pair<std::optional<int>, std::string> Run(const char* script, std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(),
                         {"-c", "cd \"$1\" && shift && exec bash \"$@\"", "stage", (m_dir / "here").string(),
                          (m_dir / "repo" / "scripts" / script).string()});
        const char* path = std::getenv("PATH");
        CChildProcess run(
            "/bin/bash", arguments,
            {{"STAGE", m_dir.Path().string()},
             {"PATH", (m_dir / "bin").string() + ":" + (path != nullptr ? path : "/usr/bin:/bin")},
             {"TMPDIR", m_dir.Path().string()},
             {"VEXL_PRESET", "default"},
             {"VEXL_BUILD_DIR", ""},
             {"VEXL_JOBS", "1"}});
        const std::optional<int> status = run.WaitForExit(60s);
        return {status, JoinedLines(run.Lines())};
    }

    // The lines a stand-in wrote into `file` of the stage.
    std::vector<std::string> Written(const char* file) const {
        std::vector<std::string> lines;
        std::ifstream in(m_dir / file);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    std::filesystem::path Path(const char* name) const { return m_dir / name; }

private:
    void Stand(const char* name, const std::string& body) {
        const std::filesystem::path file = m_dir / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "#!/usr/bin/env bash\n" << body;
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }

    CTempDir m_dir;
};

// Every run builds the editor beside the position program (program mode
// starts it from the same folder), however cmake's output is read.
TEST(RunScript, EveryRunBuildsTheEditorBesideThePositionProgram) {
    CScriptStage stage;
    std::filesystem::create_directories(stage.Path("here/root/GROUPS"));
    for (int run = 0; run < 10; ++run) {
        const auto [status, output] = stage.Run("run", {"--root", "root"});
        ASSERT_EQ(status, 0) << output;
        const std::vector<std::string> calls = stage.Written("cmake.calls");
        ASSERT_FALSE(calls.empty());
        const std::string& build = calls.back();
        EXPECT_NE(build.find("--target kelvont kelvowin vexl-diag-master"), std::string::npos)
            << "run " << run << ": " << build;
    }
}

// A relative root, or a relative folder for the sample, is taken from the
// folder the script is run in; without one the sample goes into the
// repository's samples/.
TEST(RunScript, RelativeFoldersAreTakenFromWhereTheScriptsRun) {
    CScriptStage stage;
    const auto [status, output] = stage.Run("run", {"--root", "root"});
    EXPECT_EQ(status, 0) << output;
    const std::vector<std::string> arguments = stage.Written("kelvont.arguments");
    ASSERT_GE(arguments.size(), 2U) << output;
    EXPECT_EQ(arguments[0], "--root");
    EXPECT_EQ(arguments[1], stage.Path("here/root").string());

    const auto [made, madeOutput] = stage.Run("make-samples", {"relsample"});
    EXPECT_EQ(made, 0) << madeOutput;
    const auto [byDefault, defaultOutput] = stage.Run("run", {});
    EXPECT_EQ(byDefault, 0) << defaultOutput;
    EXPECT_EQ(stage.Written("samples.written"),
              (std::vector<std::string>{stage.Path("here/relsample").string(),
                                        stage.Path("repo/samples").string()}));
    EXPECT_TRUE(std::filesystem::is_directory(stage.Path("here/relsample/GROUPS")));
    EXPECT_FALSE(std::filesystem::exists(stage.Path("repo/relsample")));
}

}  // namespace
