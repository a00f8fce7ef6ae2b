#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/rack/integration/RackRoot.h"
#include "tests/support/CChildProcess.h"
#include "tests/support/CTempDir.h"

// One run of positions against the simulated rack, as an integration test
// sets it up: a configuration root in a temporary folder, one card driver
// daemon per position, the rack behind them with its transcript, and a
// position probe per position on the daemon's device socket. Every process
// is ended when the session goes.
class CRackSession {
public:
    // How much faster than real time the probes' clocks run: the shortest
    // wait that must not run out (the CIC's first second) is 200 ms of real
    // time, room enough for a loaded machine or a sanitizer's build.
    static constexpr int kSpeed = 5;
    // The speed of cases between positions that time no start-up: their
    // system start-up waits for every card's answer, and at 2 its shortest
    // wait (500 ms of real time) holds on a loaded 2-core sanitizer run too.
    static constexpr int kFeatureSpeed = 2;

    // Writes the root; Ready() says whether that worked.
    CRackSession(const std::vector<RackCardSpec>& cards, const std::string& scp);
    ~CRackSession();
    CRackSession(const CRackSession&) = delete;
    CRackSession& operator=(const CRackSession&) = delete;

    static constexpr std::chrono::milliseconds kTranscriptWait{5000};

    bool Ready() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }
    const std::filesystem::path& Root() const { return m_root; }

    // Starts a daemon for each position (its PIC as "CAGE:SLOT"), then the
    // rack with the script lines run at its start and a control socket.
    // False, with Error() set, when a process did not come up.
    bool StartRack(const std::vector<std::string>& pics, const std::vector<std::string>& script = {});
    // Starts the probe of the position at `index` (the order of StartRack)
    // with further options (--cic-dialog ...), its clock at `speed`.
    CChildProcess& StartProbe(size_t index, const std::vector<std::string>& options = {}, int speed = kSpeed);
    // The device socket of the position at `index` (the order of
    // StartRack), for a test that is the position itself.
    std::filesystem::path DevicePath(size_t index) const { return m_positions.at(index).device; }
    // Sends script lines to the running rack; its answer ("ok" or "error: ...").
    std::string Command(const std::string& lines) const;

    // The transcript so far.
    std::vector<std::string> Transcript() const;
    // The rack's notes of the card images it holds ("# flash CARD bank N ..."), in order.
    std::vector<std::string> FlashNotes() const;
    // Whether the transcript holds `bytes` ("FF FE ...") as sent by the
    // position at `pic`. A packet the position handed over may reach the
    // transcript a little after the probe reported what followed, so each
    // waits up to `kTranscriptWait` for the line to come.
    bool Sent(const std::string& pic, const std::string& bytes) const;
    // Whether the position at `pic` sent a packet starting with these bytes
    // (waiting as above).
    bool SentStarting(const std::string& pic, const std::string& bytes) const;
    // How often the position at `pic` sent exactly these bytes so far.
    size_t SentCount(const std::string& pic, const std::string& bytes) const;

    // Everything the processes wrote, for a failure message.
    std::string Describe() const;

private:
    // Waits up to kTranscriptWait for a transcript line that `match` takes.
    bool WaitForTranscript(const std::function<bool(const std::string&)>& match) const;

    struct Position {
        std::string pic;
        std::filesystem::path device;
        std::filesystem::path rackSocket;
        std::unique_ptr<CChildProcess> daemon;
        std::unique_ptr<CChildProcess> probe;
    };

    CTempDir m_dir;
    std::filesystem::path m_root;
    std::filesystem::path m_transcript;
    std::filesystem::path m_control;
    std::string m_error;
    std::vector<Position> m_positions;
    std::unique_ptr<CChildProcess> m_rack;
};

// What a probe reported, line by line (see the probe's reporter), without
// the times at their ends.
class CProbeLines {
public:
    explicit CProbeLines(const CChildProcess& probe);

    const std::vector<std::string>& Lines() const { return m_lines; }
    // The states in the order the position took them, the first included.
    std::vector<int> States() const;
    // Whether the position took these states in this order, others between.
    bool TookInOrder(const std::vector<int>& wanted) const;
    // The notification ids in order.
    std::vector<int> Notifications() const;
    size_t Count(const std::string& line) const;
    // What follows `prefix` in the lines that start with it, in order.
    std::vector<std::string> After(const std::string& prefix) const;
    bool Has(const std::string& line) const { return Count(line) > 0; }
    // The position's clock (ms since the probe started) at each line equal
    // to `line`.
    std::vector<uint32_t> TimesOf(const std::string& line) const;
    // For each line equal to `from`, the time until the next line equal to
    // `to` (none when no such line follows).
    std::vector<uint32_t> Gaps(const std::string& from, const std::string& to) const;

private:
    std::vector<std::string> m_lines;
    std::vector<uint32_t> m_times;
};

// Waits up to `limit` until the probe wrote a line equal to `line`. The
// default holds for a start-up of two positions under the sanitizers on a
// loaded machine; the wait ends as soon as the line comes.
bool WaitForProbeLine(const CChildProcess& probe, const std::string& line,
                      std::chrono::milliseconds limit = std::chrono::seconds(60));
