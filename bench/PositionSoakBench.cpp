// A long run of a whole console under supervision: range(0) positions
// (kelvont, offscreen, each behind its own card driver daemon) on one
// simulated rack, the first the controlling position polling every card and
// position, for VEXL_SOAK_SECONDS seconds (default an hour). The rack plays
// its scenario (scripts/rack-scenario: a channel busy and free, a line
// ringing, an E911 call) to POS 1 over and over, and every minute a card
// falls silent for 20 s and comes back: in turn FIRE (no backup) and POLICE
// (EMS is its redundant partner). Every position has the shortest dimmer
// delay, so its idle screen dims within the warm-up. Each round's E911 call
// carries a location record (ALI) of its own (the round is its house
// number), and POS 1 shows its E911 screen and takes the call through its
// local control port, as a companion program would, so that its ALI display
// draws a record it never drew before in every round.
//
// Figures, as counters: the positions' resident memory after the warm-up
// (the first ten minutes, a quarter of a run shorter than 40 minutes) and at the
// end, the most any position held, the most one grew after the warm-up; the
// scenario's rounds played; the processor time of the busiest position
// and of the busiest background diagnostics thread, in percent of one core;
// from the rack's transcript, the controlling position's polls, those of a
// card that never fell silent or of another position left unanswered (each
// such position poll a 410 "Position Not Responding"), its announcements of
// such a card lost (each with a 201 "Card Does Not Respond") beside those of
// the cards that did fall silent; and the lines of the positions' and the
// daemons' output and the rack's notes that speak of a dropped packet (a
// status report lost on its way); the E911 calls POS 1 took. Not run by the
// tests:
//   VEXL_SOAK_SECONDS=600 build/default/bench/PositionSoakBench
#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "model/cards/CPicInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/sysmap/CQelMap.h"
#include "runtime/diag/bkgnd/CBkGndDiagThread.h"
#include "tests/rack/integration/RackRoot.h"
#include "tests/rack/sim/RackControl.h"
#include "tests/support/CChildProcess.h"
#include "tests/support/CTempDir.h"
#include "tools/SampleConfig.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kStartLimit = 120s;
constexpr std::chrono::seconds kLongestWarmUp = 600s;
constexpr auto kSample = 10s;
constexpr auto kCycle = 60s;
constexpr auto kSilent = 20s;

// POS 1 takes the E911 call this long after the rack rings its trunk, with
// these local control commands.
constexpr auto kAnswerDelay = 1s;
constexpr int32_t kCommandPhoneAnswer = 18;
constexpr int32_t kCommandChangeScreen = 28;
// The scenario's line that rings the E911 trunk.
constexpr std::string_view kE911Ring = "ring \"E911 QTI\"";
// The phone line group the soak gives the E911 trunks, so that POS 1's
// answer takes the E911 call and not the ringing LINE 1.
constexpr std::string_view kE911LineGroup = "911";

// The cards that fall silent in turn, with their rack names (cage:slot).
struct SSilentCard {
    const char* name;
    const char* rack;
};
constexpr SSilentCard kSilentCards[] = {{"FIRE", "0:3"}, {"POLICE", "0:6"}};

// The sample configuration with positions 3 to n in the second cage and
// POLICE and EMS redundant partners.
bool WriteSoakRoot(const std::filesystem::path& root, int positions, std::string& error) {
    if (!WriteSampleRoot(root, error)) {
        return false;
    }
    const std::filesystem::path file = SampleGroupsFolder(root) / "QELMAP.DAT";
    CQelMap map;
    if (!map.Load(file)) {
        error = "cannot read " + file.string();
        return false;
    }
    for (int position = 3; position <= positions; ++position) {
        auto pic = std::make_unique<CPicInfo>();
        pic->m_podInfo.m_strScreenGroup = std::string(kSampleGroup);
        pic->m_podInfo.m_nPositionPriority = position;
        pic->m_card.m_wCage = 1;
        pic->m_card.m_wSlot = static_cast<uint16_t>(position - 2);
        map.m_qelInfo.SetCard("POS " + std::to_string(position), std::move(pic));
    }
    map.m_qelInfo.m_wCageCount = 2;
    for (const auto& [name, card] : map.m_qelInfo.Cards()) {
        if (auto* qti = dynamic_cast<CQtiInfo*>(card.get())) {
            for (int line = 1; line <= CQtiInfo::kLineCount; ++line) {
                qti->GetLineInfo(line)->m_strPhoneLineGroup = std::string(kE911LineGroup);
            }
        }
    }
    // An idle position dims its screen once, after its dimmer delay (15
    // minutes by default), and the dimmer window then holds an image the
    // size of the screen (about 2.5 MB offscreen) for as long as it shows.
    // With the shortest delay every position dims within the warm-up, so the
    // growth after it counts what keeps growing, not that one window.
    for (const auto& [name, card] : map.m_qelInfo.Cards()) {
        if (auto* pic = dynamic_cast<CPicInfo*>(card.get())) {
            pic->m_podInfo.m_nEnableScreenDimmer = 1;
            pic->m_podInfo.m_nDimmerDelay = CPodInfo::kMinDimmerDelay;
        }
    }
    if (!map.Save(file)) {
        error = "cannot write " + file.string();
        return false;
    }
    return PairRackCards(root, "POLICE", "EMS", error) &&
           WriteRackDiagSettings(root, RackDiagSettings{.cardPolling = true});
}

// A port of the loopback interface (0: any free one).
sockaddr_in Loopback(uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return address;
}

// A free UDP port of the loopback interface (0 when none was found).
uint16_t FreeUdpPort() {
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (socket < 0) {
        return 0;
    }
    sockaddr_in address = Loopback(0);
    socklen_t size = sizeof(address);
    uint16_t port = 0;
    if (bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
        port = ntohs(address.sin_port);
    }
    close(socket);
    return port;
}

// Sends a local control command with one text field (24 bytes at offset 8)
// to a position's command port: 18 answers the ringing call of a phone line
// group, 28 shows a screen.
void SendControlCommand(uint16_t port, int32_t type, std::string_view text) {
    std::array<char, 32> datagram{};
    const auto size = static_cast<int32_t>(datagram.size());
    for (size_t i = 0; i < 4; ++i) {
        datagram[i] = static_cast<char>(type >> (8 * i));
        datagram[4 + i] = static_cast<char>(size >> (8 * i));
    }
    text.copy(datagram.data() + 8, std::min<size_t>(text.size(), 23));
    const int socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (socket < 0) {
        return;
    }
    const sockaddr_in address = Loopback(port);
    sendto(socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&address),
           sizeof(address));
    close(socket);
}

// The script line with the round's number as the caller's house number
// (characters 30 to 37 of the record) when it injects the first block of an
// ALI record (telephone status 0x32, sub-type 7, block 0: the record's text
// from byte 14); any other line as it is.
std::string WithRoundsAli(const std::string& line, size_t round) {
    constexpr size_t kOpcode = 4;
    constexpr size_t kSubType = 5;
    constexpr size_t kBlock = 12;
    constexpr size_t kText = 14;
    constexpr size_t kHouseNumber = kText + 30;
    constexpr size_t kHouseNumberWidth = 8;
    std::istringstream words(line);
    std::string word;
    if (!(words >> word) || word != "inject") {
        return line;
    }
    std::vector<std::string> bytes;
    while (words >> word) {
        bytes.push_back(word);
    }
    const auto value = [&bytes](size_t i) { return std::strtol(bytes[i].c_str(), nullptr, 16); };
    if (bytes.size() < kHouseNumber + kHouseNumberWidth || value(kOpcode) != 0x32 ||
        (value(kSubType) >> 3) != 7 || value(kBlock) != 0) {
        return line;
    }
    std::string number = std::to_string(round % 100000000);
    number.resize(kHouseNumberWidth, ' ');
    std::string out = "inject";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i >= kHouseNumber && i < kHouseNumber + kHouseNumberWidth) {
            std::array<char, 3> hex{};
            std::snprintf(hex.data(), hex.size(), "%02X",
                          static_cast<unsigned char>(number[i - kHouseNumber]));
            bytes[i] = hex.data();
        }
        out += " " + bytes[i];
    }
    return out;
}

// The rack's scenario, played line by line: script lines go to the rack's
// control socket, "pause SECONDS" waits before the next; at the end it
// starts again. Each round's ALI record has the round as its house number.
class CScenario {
public:
    explicit CScenario(const std::filesystem::path& file) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line[0] != '#') {
                m_lines.push_back(line);
            }
        }
    }
    bool Empty() const { return m_lines.empty(); }
    size_t Rounds() const { return m_nRounds; }

    // Plays the lines due by `now`; true when they rang the E911 trunk.
    bool Play(const std::string& control, std::chrono::steady_clock::time_point now) {
        bool e911Rang = false;
        while (!m_lines.empty() && now >= m_next) {
            const std::string& line = m_lines[m_nNext];
            if (line.rfind("pause ", 0) == 0) {
                m_next = now + std::chrono::milliseconds(
                                   static_cast<long>(1000 * std::strtod(line.c_str() + 6, nullptr)));
            } else {
                SendRackControl(control, WithRoundsAli(line, m_nRounds));
                e911Rang = e911Rang || line.rfind(kE911Ring, 0) == 0;
            }
            if (++m_nNext == m_lines.size()) {
                m_nNext = 0;
                ++m_nRounds;
            }
        }
        return e911Rang;
    }

private:
    std::vector<std::string> m_lines;
    size_t m_nNext = 0;
    size_t m_nRounds = 0;
    std::chrono::steady_clock::time_point m_next{};
};

size_t DropLines(const std::vector<std::string>& lines) {
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("drop") != std::string::npos;
    }));
}

// A field of /proc/PID/status in kB; -1 when absent.
long StatusKb(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, field.size() + 1, field + ":") == 0) {
            return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
        }
    }
    return -1;
}

// The user and system time so far, in clock ticks, of a process or thread
// by its /proc stat file.
long CpuTicks(const std::filesystem::path& statFile) {
    std::ifstream stat(statFile);
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long ticks = 0;
    // State is field 3; utime and stime are fields 14 and 15.
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n >= 14) {
            ticks += std::strtol(field.c_str(), nullptr, 10);
        }
    }
    return ticks;
}

long ProcessTicks(pid_t pid) {
    return CpuTicks("/proc/" + std::to_string(pid) + "/stat");
}

// The time of the process's background diagnostics thread (found by the
// name it gives itself); 0 when there is none.
long DiagnosticsTicks(pid_t pid) {
    std::error_code ec;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name == CBkGndDiagThread::kThreadName) {
            return CpuTicks(task.path() / "stat");
        }
    }
    return 0;
}

void BM_PositionSoak(benchmark::State& state) {
    const int positions = static_cast<int>(state.range(0));
    const char* seconds = std::getenv("VEXL_SOAK_SECONDS");
    const std::chrono::seconds length(seconds != nullptr ? std::strtol(seconds, nullptr, 10) : 3600);
    const std::chrono::seconds warmUp = std::min(kLongestWarmUp, length / 4);
    CScenario scenario(RACK_SCENARIO);
    if (scenario.Empty()) {
        state.SkipWithError("cannot read the rack's scenario");
        return;
    }
    CTempDir dir;
    std::string error;
    for (int n = 1; n <= positions; ++n) {
        if (!WriteSoakRoot(dir / ("root" + std::to_string(n)), positions, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    for (auto _ : state) {
        std::vector<std::unique_ptr<CChildProcess>> daemons;
        std::vector<std::string> rackArguments = {"--root",       (dir / "root1").string(),
                                                  "--transcript", (dir / "transcript.txt").string(),
                                                  "--control",    (dir / "control").string()};
        for (int n = 1; n <= positions; ++n) {
            const std::string link = (dir / ("rack" + std::to_string(n))).string();
            daemons.push_back(std::make_unique<CChildProcess>(
                OVANDRA_PROGRAM,
                std::vector<std::string>{"--socket", (dir / ("dev" + std::to_string(n))).string(), "--rack",
                                         link}));
            if (!daemons.back()->WaitForLine("ovandra: serving", kStartLimit)) {
                state.SkipWithError("ovandra did not start");
                return;
            }
            rackArguments.insert(rackArguments.end(),
                                 {"--position", "POS " + std::to_string(n) + "=" + link});
        }
        CChildProcess rack(VEXL_RACK_PROGRAM, rackArguments);
        if (!rack.WaitForLine("vexl-rack: ready", kStartLimit)) {
            state.SkipWithError("vexl-rack did not start");
            return;
        }
        for (const auto& daemon : daemons) {
            if (!daemon->WaitForLine("ovandra: rack connected", kStartLimit)) {
                state.SkipWithError("a daemon did not take the rack's link");
                return;
            }
        }
        // POS 1's local control ports, free ones, so that the soak reaches
        // it and no other program.
        const uint16_t commandPort = FreeUdpPort();
        const uint16_t eventPort = FreeUdpPort();
        if (commandPort == 0 || eventPort == 0) {
            state.SkipWithError("no free UDP port for POS 1's local control");
            return;
        }
        std::vector<std::unique_ptr<CChildProcess>> programs;
        for (int n = 1; n <= positions; ++n) {
            std::vector<std::pair<std::string, std::string>> environment = {{"QT_QPA_PLATFORM", "offscreen"}};
            if (n == 1) {
                environment.emplace_back("VEXL_UDP_COMMAND_PORT", std::to_string(commandPort));
                environment.emplace_back("VEXL_UDP_EVENT_PORT", std::to_string(eventPort));
            }
            programs.push_back(std::make_unique<CChildProcess>(
                KELVONT_PROGRAM,
                std::vector<std::string>{"--root", (dir / ("root" + std::to_string(n))).string(), "--device",
                                         (dir / ("dev" + std::to_string(n))).string()},
                environment));
        }
        for (const auto& program : programs) {
            if (!program->WaitForLine("kelvont: running", kStartLimit)) {
                state.SkipWithError("a position did not reach Running");
                return;
            }
        }

        const auto start = std::chrono::steady_clock::now();
        std::vector<long> warmKb(programs.size(), -1);
        std::vector<long> peakKb(programs.size(), 0);
        std::vector<long> ticksAtWarm(programs.size(), 0);
        std::vector<long> diagTicksAtWarm(programs.size(), 0);
        auto warmAt = start;
        size_t cycle = 0;
        bool silent = false;
        auto nextSample = start;
        auto nextChange = start + kCycle - kSilent;
        constexpr auto kNoAnswer = std::chrono::steady_clock::time_point::max();
        auto answerAt = kNoAnswer;
        while (std::chrono::steady_clock::now() - start < length) {
            const auto now = std::chrono::steady_clock::now();
            if (scenario.Play((dir / "control").string(), now)) {
                answerAt = now + kAnswerDelay;
            }
            if (now >= answerAt) {
                // The E911 screen (again each round: the first rounds may
                // come before the control port is open), then the call taken.
                SendControlCommand(commandPort, kCommandChangeScreen, kSampleE911Screen);
                SendControlCommand(commandPort, kCommandPhoneAnswer, kE911LineGroup);
                answerAt = kNoAnswer;
            }
            if (now >= nextChange) {
                const SSilentCard& card = kSilentCards[cycle % std::size(kSilentCards)];
                SendRackControl((dir / "control").string(),
                                std::string(silent ? "answer " : "silent ") + card.rack);
                if (silent) {
                    ++cycle;
                }
                silent = !silent;
                nextChange = now + (silent ? kSilent : kCycle - kSilent);
            }
            if (now >= nextSample) {
                for (size_t i = 0; i < programs.size(); ++i) {
                    const long rss = StatusKb(programs[i]->Pid(), "VmRSS");
                    peakKb[i] = std::max(peakKb[i], rss);
                    if (warmKb[i] < 0 && now - start >= warmUp) {
                        warmKb[i] = rss;
                        ticksAtWarm[i] = ProcessTicks(programs[i]->Pid());
                        diagTicksAtWarm[i] = DiagnosticsTicks(programs[i]->Pid());
                        warmAt = now;
                    }
                }
                nextSample = now + kSample;
            }
            std::this_thread::sleep_for(200ms);
        }
        const auto end = std::chrono::steady_clock::now();
        std::vector<long> endKb(programs.size());
        double busiest = 0;
        double busiestDiag = 0;
        const double hz = static_cast<double>(sysconf(_SC_CLK_TCK));
        const double measured =
            std::chrono::duration<double>(end - (warmKb[0] >= 0 ? warmAt : start)).count();
        for (size_t i = 0; i < programs.size(); ++i) {
            endKb[i] = StatusKb(programs[i]->Pid(), "VmRSS");
            const double used = static_cast<double>(ProcessTicks(programs[i]->Pid()) - ticksAtWarm[i]) / hz;
            busiest = std::max(busiest, 100.0 * used / measured);
            const double diag =
                static_cast<double>(DiagnosticsTicks(programs[i]->Pid()) - diagTicksAtWarm[i]) / hz;
            busiestDiag = std::max(busiestDiag, 100.0 * diag / measured);
        }
        SendRackControl((dir / "control").string(), "answer 0:3\nanswer 0:6");

        // The positions end first (their error logs are written), then the
        // rack and the daemons.
        size_t dropLines = 0;
        for (const auto& program : programs) {
            program->Signal(SIGTERM);
            program->WaitForExit(30s);
            dropLines += DropLines(program->Lines());
        }
        rack.Signal(SIGTERM);
        rack.WaitForExit(10s);
        for (const auto& daemon : daemons) {
            daemon->Signal(SIGTERM);
            daemon->WaitForExit(10s);
            dropLines += DropLines(daemon->Lines());
        }

        // The controlling position's transcript: its polls of cards (91) and
        // positions (92) and their answers; its announcements of a lost card
        // (148/1 status 0), which go with each 201 "Card Does Not Respond".
        // A card that never fell silent (TRI 0:4, QPL 0:5, EMS 0:7, QTI 0:8)
        // must answer every poll and never be announced lost; every position
        // must answer (an unanswered position poll is a 410).
        size_t polls = 0;
        size_t e911Taken = 0;
        std::map<std::string, long> open;
        long wrongLost = 0;
        long silencedLost = 0;
        std::ifstream transcript(dir / "transcript.txt");
        const std::set<std::string> steady = {"04", "05", "07", "08"};
        for (std::string line; std::getline(transcript, line);) {
            if (line.rfind("# ", 0) == 0 && line.find("drop") != std::string::npos) {
                ++dropLines;
            }
            if (line.size() < 27) {
                continue;
            }
            // POS 1 takes line 0 of the QTI (0:8): line command 94, sub-type 0.
            e911Taken += line.rfind("0:1 -> 00 08 00 01 5E 00 02 00", 0) == 0 ? 1 : 0;
            const std::string op = line.substr(19, 5);
            if (line.rfind("0:1 -> ", 0) == 0 && (op == "91 00" || op == "92 00")) {
                ++polls;
                const std::string target = line.substr(7, 5) + op.substr(0, 2);
                // Its own position it answers itself, past the rack.
                const bool other = op == "92 00" && line.substr(7, 5) != "00 01";
                if (other || steady.contains(line.substr(10, 2))) {
                    ++open[target];
                }
            } else if (line.rfind("0:1 <- ", 0) == 0 && (op == "91 08" || op == "92 08")) {
                const std::string target = "00 " + line.substr(16, 2) + op.substr(0, 2);
                if (open[target] > 0) {
                    --open[target];
                }
            } else if (line.rfind("0:1 -> 80 00 00 01 94 08 07 00 ", 0) == 0 && line.size() >= 33) {
                const std::string card = line.substr(31, 2);
                wrongLost += steady.contains(card) ? 1 : 0;
                silencedLost += card == "03" || card == "06" ? 1 : 0;
            }
        }
        long unanswered = 0;
        for (const auto& [target, count] : open) {
            unanswered += count;
        }

        long warmMax = 0;
        long endMax = 0;
        long grownMax = 0;
        long peakMax = 0;
        for (size_t i = 0; i < programs.size(); ++i) {
            warmMax = std::max(warmMax, warmKb[i]);
            endMax = std::max(endMax, endKb[i]);
            grownMax = std::max(grownMax, endKb[i] - warmKb[i]);
            peakMax = std::max(peakMax, peakKb[i]);
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        state.counters["warm_MB_max"] = static_cast<double>(warmMax) / 1024.0;
        state.counters["end_MB_max"] = static_cast<double>(endMax) / 1024.0;
        state.counters["grown_MB_max"] = static_cast<double>(grownMax) / 1024.0;
        state.counters["peak_MB_max"] = static_cast<double>(peakMax) / 1024.0;
        state.counters["cpu_pct_max"] = busiest;
        state.counters["diag_cpu_pct_max"] = busiestDiag;
        state.counters["polls"] = static_cast<double>(polls);
        state.counters["unanswered"] = static_cast<double>(unanswered);
        state.counters["wrong_lost"] = static_cast<double>(wrongLost);
        state.counters["silenced_lost"] = static_cast<double>(silencedLost);
        state.counters["drop_lines"] = static_cast<double>(dropLines);
        state.counters["scenario_rounds"] = static_cast<double>(scenario.Rounds());
        state.counters["e911_taken"] = static_cast<double>(e911Taken);
        state.counters["warm_up_s"] = static_cast<double>(warmUp.count());
    }
}

}  // namespace

BENCHMARK(BM_PositionSoak)->Arg(16)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
