/*
 * Runs a simulated card rack as a set of child processes for one test and reads back what they
 * wrote. StartRack brings up the daemons and then the rack that connects to them; StartProbe comes
 * after it and puts a probe on a daemon's device socket. Two text streams come back: the rack's
 * transcript file, read again from disk for each query, and a probe's output, which CProbeLines
 * splits once into texts and times. A set-up failure is left in m_error, which Ready() tests. The
 * destructor ends the processes and turns a bad exit into a test failure.
 */
#include "tests/rack/integration/CRackSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <optional>
#include <thread>
#include <utility>

#include "tests/rack/sim/RackControl.h"

namespace {

using namespace std::chrono_literals;

// Holds for each wait separately, so StartRack as a whole may take several times as long.
constexpr auto kStartLimit = 10s;
// End may use this twice for one process, once after SIGTERM and once more after SIGKILL.
constexpr auto kExitLimit = 10s;
// A probe ends by itself at the latest after this many seconds: a test's
// session ends it long before, unless the test process itself was lost.
// Generous, since a loaded machine stretches the longer tests past a minute.
constexpr const char* kProbeLimitSeconds = "600";

// Ends a process with SIGTERM (SIGKILL when it does not go) and returns what
// it wrote, with a last line when it did not end well.
std::vector<std::string> End(std::unique_ptr<CChildProcess>& process) {
    // A process that was not started gives no lines, so a session whose set-up stopped halfway can
    // be ended the same way.
    if (process == nullptr) {
        return {};
    }
    process->Signal(SIGTERM);
    std::optional<int> status = process->WaitForExit(kExitLimit);
    if (!status) {
        process->Signal(SIGKILL);
        // The result is dropped on purpose of the report below: status stays empty, which marks a
        // process that had to be killed.
        process->WaitForExit(kExitLimit);
    }
    std::vector<std::string> lines = process->Lines();
    // An empty optional compares unequal to 0, so this takes both a non-zero exit, such as "(ended
    // with status 1)", and a killed process, "(ended with status none)".
    if (status != 0) {
        lines.push_back("(ended with status " + (status ? std::to_string(*status) : std::string("none")) +
                        ")");
    }
    process.reset();
    return lines;
}

// A probe's line without the position's time at its end (" @T"), and that
// time (0 for a line without one).
std::pair<std::string, uint32_t> SplitProbeLine(const std::string& line) {
    // The last " @" counts, so one inside the text stays there: "state 10 @1234" becomes "state
    // 10" and 1234. Where nothing or anything but digits follows it, the line is kept whole.
    const size_t at = line.rfind(" @");
    if (at == std::string::npos || at + 2 == line.size() ||
        line.find_first_not_of("0123456789", at + 2) != std::string::npos) {
        return {line, 0};
    }
    return {line.substr(0, at), static_cast<uint32_t>(std::stoul(line.substr(at + 2)))};
}

// A process that did not end well, or a sanitizer's report in its output.
bool EndedBadly(const std::vector<std::string>& lines) {
    return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        // The first text is the start of the line that End adds; the two must stay alike.
        return line.rfind("(ended with status", 0) == 0 || line.find("Sanitizer") != std::string::npos ||
               line.find("runtime error:") != std::string::npos;
    });
}

}  // namespace

// The paths are built from m_dir, which works because the class declares m_dir ahead of them.
CRackSession::CRackSession(const std::vector<RackCardSpec>& cards, const std::string& scp)
    : m_root(m_dir / "root"), m_transcript(m_dir / "transcript.txt"), m_control(m_dir / "control") {
    WriteRackRoot(m_root, cards, scp, m_error);
}

CRackSession::~CRackSession() {
    // The positions first, so that none talks to a rack that is gone. Each
    // must end well on the signal, with no sanitizer report on its way.
    std::vector<std::pair<std::string, std::vector<std::string>>> ended;
    for (Position& position : m_positions) {
        ended.emplace_back("probe at " + position.pic, End(position.probe));
    }
    // The rack goes before the daemons, which hold the other end of its connections.
    ended.emplace_back("vexl-rack", End(m_rack));
    for (Position& position : m_positions) {
        ended.emplace_back("ovandra of " + position.pic, End(position.daemon));
    }
    // Reported after all processes have ended, so that one failure does not keep the others
    // running. ADD_FAILURE does not stop the loop, and every bad process gets its own message.
    for (const auto& [name, lines] : ended) {
        if (EndedBadly(lines)) {
            ADD_FAILURE() << name << " did not end well:\n" << JoinedLines(lines, "    ");
        }
    }
}

bool CRackSession::StartRack(const std::vector<std::string>& pics, const std::vector<std::string>& script) {
    // Also refuses a second try after a failed start, since the failure below leaves m_error set.
    if (!Ready()) {
        return false;
    }
    std::vector<std::string> arguments = {
        "--root", m_root.string(), "--transcript", m_transcript.string(), "--control", m_control.string()};
    for (const std::string& pic : pics) {
        Position position;
        const std::string name = "pos" + std::to_string(m_positions.size());
        position.pic = pic;
        position.device = m_dir / (name + ".dev");
        position.rackSocket = m_dir / (name + ".rack");
        position.daemon = std::make_unique<CChildProcess>(
            OVANDRA_PROGRAM, std::vector<std::string>{"--socket", position.device.string(), "--rack",
                                                      position.rackSocket.string()});
        // The daemon must be serving before the rack is started with its socket. On failure the
        // position is not yet in m_positions, so its output is saved in m_error before the local
        // object goes.
        if (!position.daemon->WaitForLine("ovandra: serving", kStartLimit)) {
            m_error = "ovandra did not start:\n" + JoinedLines(position.daemon->Lines(), "    ");
            return false;
        }
        // For the first of the pics, "0:1", this gives "--position 0:1=<folder>/pos0.rack".
        arguments.insert(arguments.end(), {"--position", pic + "=" + position.rackSocket.string()});
        m_positions.push_back(std::move(position));
    }
    for (const std::string& line : script) {
        arguments.insert(arguments.end(), {"--command", line});
    }
    m_rack = std::make_unique<CChildProcess>(VEXL_RACK_PROGRAM, arguments);
    if (!m_rack->WaitForLine("vexl-rack: ready", kStartLimit)) {
        m_error = "vexl-rack did not start:\n" + JoinedLines(m_rack->Lines(), "    ");
        return false;
    }
    // The rack's connection is made before the daemon has taken it: a probe
    // started in between would lose its first packets.
    for (const Position& position : m_positions) {
        if (!position.daemon->WaitForLine("ovandra: rack connected", kStartLimit)) {
            m_error = "ovandra did not take the rack:\n" + JoinedLines(position.daemon->Lines(), "    ");
            return false;
        }
    }
    return true;
}

// Needs a StartRack that got as far as this position; at() throws std::out_of_range for an index
// beyond that. The reference stays good until the session ends or another probe is started at the
// same index.
CChildProcess& CRackSession::StartProbe(size_t index, const std::vector<std::string>& options, int speed) {
    Position& position = m_positions.at(index);
    std::vector<std::string> arguments = {
        "--device", position.device.string(), "--root",  m_root.string(),
        "--speed",  std::to_string(speed),    "--limit", kProbeLimitSeconds};
    // The caller's options come last, so a --root given by a test follows the session's own.
    arguments.insert(arguments.end(), options.begin(), options.end());
    position.probe = std::make_unique<CChildProcess>(POSITION_PROBE_PROGRAM, arguments);
    return *position.probe;
}

std::string CRackSession::Command(const std::string& lines) const {
    // No answer becomes an error text, so a test that compares with "ok" fails with a readable
    // message.
    return SendRackControl(m_control.string(), lines).value_or("error: the rack did not answer");
}

std::vector<std::string> CRackSession::Transcript() const {
    // A file that does not exist yet gives an empty list. Read while the rack is writing, the last
    // line may be incomplete.
    std::ifstream in(m_transcript);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> CRackSession::FlashNotes() const {
    std::vector<std::string> notes;
    for (const std::string& line : Transcript()) {
        if (line.starts_with("# flash")) {
            notes.push_back(line);
        }
    }
    return notes;
}

// Compares whole lines, such as "0:1 -> FF FE 00 01 93 00 00", and does not wait: a caller first
// waits for something that comes after the packets it counts.
size_t CRackSession::SentCount(const std::string& pic, const std::string& bytes) const {
    const std::vector<std::string> lines = Transcript();
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), pic + " -> " + bytes));
}

bool CRackSession::WaitForTranscript(const std::function<bool(const std::string&)>& match) const {
    const auto deadline = std::chrono::steady_clock::now() + kTranscriptWait;
    for (;;) {
        const std::vector<std::string> lines = Transcript();
        // Lines from before the call count too, so a packet sent earlier is found at once. The
        // look comes before the deadline check, so at least one is made.
        if (std::any_of(lines.begin(), lines.end(), match)) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
}

bool CRackSession::Sent(const std::string& pic, const std::string& bytes) const {
    const std::string wanted = pic + " -> " + bytes;
    return WaitForTranscript([&](const std::string& line) { return line == wanted; });
}

bool CRackSession::SentStarting(const std::string& pic, const std::string& bytes) const {
    const std::string start = pic + " -> " + bytes;
    return WaitForTranscript([&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

std::string CRackSession::Describe() const {
    std::string text;
    if (!m_error.empty()) {
        text += "set-up: " + m_error + "\n";
    }
    for (const Position& position : m_positions) {
        // Either pointer may still be null here, as this is also called after a failed StartRack.
        if (position.probe != nullptr) {
            text += "probe at " + position.pic + ":\n" + JoinedLines(position.probe->Lines(), "    ");
        }
    }
    if (m_rack != nullptr) {
        text += "vexl-rack:\n" + JoinedLines(m_rack->Lines(), "    ");
    }
    text += "transcript:\n" + JoinedLines(Transcript(), "    ");
    return text;
}

// Takes the output as it is now; lines written later need a new object. m_lines and m_times grow
// together, so one index serves both.
CProbeLines::CProbeLines(const CChildProcess& probe) {
    for (const std::string& line : probe.Lines()) {
        const auto [text, time] = SplitProbeLine(line);
        m_lines.push_back(text);
        m_times.push_back(time);
    }
}

std::vector<int> CProbeLines::States() const {
    std::vector<int> states;
    for (const std::string& line : m_lines) {
        if (line.rfind("state ", 0) == 0) {
            states.push_back(std::stoi(line.substr(6)));
        }
    }
    return states;
}

// Each search goes on behind the previous hit. With states 1, 3, 10, 3, the wanted 1, 10 and 3, 3
// are found but 10, 1 is not; an empty list is met by any run.
bool CProbeLines::TookInOrder(const std::vector<int>& wanted) const {
    const std::vector<int> states = States();
    auto next = states.begin();
    for (const int state : wanted) {
        next = std::find(next, states.end(), state);
        if (next == states.end()) {
            return false;
        }
        ++next;
    }
    return true;
}

std::vector<int> CProbeLines::Notifications() const {
    std::vector<int> ids;
    for (const std::string& line : m_lines) {
        if (line.rfind("notify ", 0) == 0) {
            // stoi stops at the first character that is no digit, so "notify 32835 5" gives 32835
            // and the second number is dropped.
            ids.push_back(std::stoi(line.substr(7)));
        }
    }
    return ids;
}

size_t CProbeLines::Count(const std::string& line) const {
    return static_cast<size_t>(std::count(m_lines.begin(), m_lines.end(), line));
}

std::vector<std::string> CProbeLines::After(const std::string& prefix) const {
    std::vector<std::string> values;
    for (const std::string& line : m_lines) {
        if (line.rfind(prefix, 0) == 0) {
            values.push_back(line.substr(prefix.size()));
        }
    }
    return values;
}

std::vector<uint32_t> CProbeLines::Gaps(const std::string& from, const std::string& to) const {
    std::vector<uint32_t> gaps;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i] != from) {
            continue;
        }
        // Starting one behind i lets `from` and `to` be the same text, which gives the times
        // between repeats. Two `from` lines may share one `to`: at 100 and 150 with `to` at 400,
        // the gaps are 300 and 250. Both lines need a time, as a missing one counts as 0.
        const auto next = std::find(m_lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, m_lines.end(), to);
        if (next != m_lines.end()) {
            gaps.push_back(m_times[static_cast<size_t>(next - m_lines.begin())] - m_times[i]);
        }
    }
    return gaps;
}

std::vector<uint32_t> CProbeLines::TimesOf(const std::string& line) const {
    std::vector<uint32_t> times;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i] == line) {
            times.push_back(m_times[i]);
        }
    }
    return times;
}

// The time is stripped before comparing, so `line` is given without it. A line written before the
// call satisfies the wait at once, which matters when the same line can come more than once.
bool WaitForProbeLine(const CChildProcess& probe, const std::string& line, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        const std::vector<std::string> lines = probe.Lines();
        if (std::any_of(lines.begin(), lines.end(),
                        [&](const std::string& written) { return SplitProbeLine(written).first == line; })) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
}
