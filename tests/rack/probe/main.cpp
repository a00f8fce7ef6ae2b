// vexl-position-probe: one operator position without windows. It runs the
// position's worker threads on a card device socket (an ovandra's
// --socket), on the configuration under a root folder, and reports on its
// standard output each position state, notification, error and dialog (see
// CProbeReporter) until the position asks to exit (32791), a signal comes,
// or the time limit passes. With --takeover, SIGUSR1 makes it publish a
// channel position takeover, as a supervisor's OK in the takeover dialog;
// with --transmit, SIGUSR1 presses and then releases a Transmit key on a
// channel (see CProbeTransmitKey); with --ali, SIGUSR1 asks for the ALI of
// a number (see CProbeAliKeys); with --place-holder, --assign, --aux-input
// or --screen (the keys of a screen file) the position has those keys, the notifications run through
// its main frame's dispatcher and SIGUSR1 presses them (see CProbeKeys);
// with --dropped the position has a dropped E911 call queue, whose first
// call SIGUSR1 clears at every position (see CProbeDroppedCalls); with
// --send-file SIGUSR1 offers a file to another position and then asks it to
// expand it, in turn (see CProbeFileSend); with --udp the position's local
// control socket takes commands on that port (see CProbeUdpControl); with
// --history the encoder keys' pages go to the encoder history (see
// CProbeEncoderHistory). SIGUSR2 always shows the position's statistics
// report.
// Integration tests run it against a card rack.
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/RuntimeServices.h"
#include "model/cards/CCardDef.h"
#include "model/sysmap/CQelMap.h"
#include "platform/CMessageBox.h"
#include "platform/CRootFolder.h"
#include "platform/CTime.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/device/CCICard.h"
#include "runtime/core/device/CWorkerThreads.h"
#include "runtime/core/startup/CInitStrtProcessHndlr.h"
#include "runtime/core/startup/CInitStrtThread.h"
#include "runtime/core/statistics/CStatistics.h"
#include "runtime/core/status/CStatusThread.h"
#include "runtime/keys/core/CProgramRuntime.h"
#include "runtime/keys/takeover/CTakeoverTable.h"
#include "tests/rack/probe/CProbeAliKeys.h"
#include "tests/rack/probe/CProbeDiagDialogs.h"
#include "tests/rack/probe/CProbeDiagnostics.h"
#include "tests/rack/probe/CProbeDroppedCalls.h"
#include "tests/rack/probe/CProbeEncoderHistory.h"
#include "tests/rack/probe/CProbeEncoderKeys.h"
#include "tests/rack/probe/CProbeFileSend.h"
#include "tests/rack/probe/CProbeKeyHost.h"
#include "tests/rack/probe/CProbeKeys.h"
#include "tests/rack/probe/CProbeMainFrame.h"
#include "tests/rack/probe/CProbeReporter.h"
#include "tests/rack/probe/CProbeTransmitKey.h"
#include "tests/rack/probe/CProbeUdpControl.h"
#include "tests/rack/probe/CScaledStartUpTiming.h"

namespace {

constexpr int kExitTimeLimit = 3;
constexpr int kExitUsage = 2;
constexpr int kExitSetUp = 1;

struct Options {
    std::string device;
    std::filesystem::path root;
    uint32_t speed = 1;
    int cicDialogAnswer = IDOK;
    uint32_t limitMs = 60000;
    std::filesystem::path lineAssignments;
    // Position card index -> channel card indexes blocked there (Multiple
    // mode, muted), published at SIGUSR1.
    CTakeoverMap takeover;
    // Decode card status reports (a takeover among them) as the position
    // program's status thread does; else the status thread only takes them.
    bool status = false;
    // The card index of the channel a Transmit key keys at SIGUSR1 (pressed,
    // then released at the next); none when not given.
    std::optional<uint16_t> transmit;
    // The key --transmit presses is a channel cell of the channel.
    bool cell = false;
    // The number an ALI Data Request key asks for at SIGUSR1; none when empty.
    std::string ali;
    // The channel (card index) the encoder keys page on; none when not given.
    std::optional<uint16_t> encoder;
    int encoderPages = 1;
    // The command port of the position's local control socket (0: a free
    // one); none when not given.
    std::optional<uint16_t> udp;
    // The encoder keys' pages are recorded in the encoder history.
    bool history = false;
    // The assignment and auxiliary input keys.
    SProbeKeyOptions keys;
    // Whether the position has a dropped E911 call queue, and the calling
    // numbers it starts with.
    // SIGUSR1 holds the digital audio bus test for a dial, the next releases it.
    bool dialHold = false;
    // SIGUSR1 shows the position's own statistics report as the statistics
    // dialog does ("show"), or presses that dialog's Print ("print").
    enum class EStatistics { none, show, print } statistics = EStatistics::none;
    bool droppedQueue = false;
    std::vector<std::string> dropped;
    // The position (its PIC's card index) SIGUSR1 sends a file to, and the
    // file (empty: the groups folder's configuration, packed).
    std::optional<uint16_t> sendTarget;
    std::filesystem::path sendFile;
    // The diagnostics dialog SIGUSR1 drives, and its card (line CH).
    std::optional<CProbeDiagDialogs::EKind> dialog;
    std::vector<uint16_t> dialogCards;
    // Report the position's nine diagnostic settings as they change.
    bool settings = false;
    // The time of day (minutes after midnight) the position's wall clock
    // starts at, today; none: the machine's clock.
    std::optional<uint32_t> wallClockMinutes;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: vexl-position-probe --device PATH --root DIR [--speed N]\n"
                 "                           [--cic-dialog demo|exit|diagnostics] [--limit SECONDS]\n"
                 "                           [--line-assignments FILE]\n"
                 "  --device PATH      the card device socket (an ovandra's --socket)\n"
                 "  --root DIR         the configuration root folder\n"
                 "  --speed N          run the position's clock N times faster (default 1)\n"
                 "  --cic-dialog WORD  the answer to \"Computer interface not responding\" (default demo)\n"
                 "  --limit SECONDS    end after this many real seconds (default 60)\n"
                 "  --line-assignments FILE\n"
                 "                     the line assignments (\"lassign.set\") the position loads when\n"
                 "                     it controls the system (default none)\n"
                 "  --takeover PIC=CH[,CH...]\n"
                 "                     at SIGUSR1, block and mute the channels (card indexes) at\n"
                 "                     the position (its PIC's card index); may be given again\n"
                 "  --transmit CH      at SIGUSR1, press and then release a Transmit key on the\n"
                 "                     channel (its card index)\n"
                 "  --key transmit|cell\n"
                 "                     the key --transmit presses (default transmit; a cell\n"
                 "                     reports its activity line)\n"
                 "  --ali NUMBER       at SIGUSR1, ask for the number's ALI with an ALI Data Request\n"
                 "                     key and report what the group's ALI display shows\n"
                 "  --place-holder PIC:N\n"
                 "                     an Assignment Place Holder key of number N (1 to 64) showing\n"
                 "                     the assignments of the position PIC (its card index)\n"
                 "  --assign CH        an Assignable Channel key on the channel (its card index);\n"
                 "                     at SIGUSR1 it assigns the channel to the place holder\n"
                 "  --aux-input CH:PORT\n"
                 "                     a latched, cross-indicating Auxiliary Input key on the input\n"
                 "                     (0 to 5) of the channel; SIGUSR1 acknowledges it\n"
                 "  --screen FILE      the keys of a screen file; SIGUSR1 presses and releases each\n"
                 "  --screen-key N     with --screen, only the Nth key of the file (from 1)\n"
                 "  --screen-press N[,N...]\n"
                 "                     with --screen, SIGUSR1 presses only these keys of the file,\n"
                 "                     the next one at each signal\n"
                 "  --phone LINE       a Phone Cell key on the telephone line of this name and a Phone\n"
                 "                     Release key; SIGUSR1 presses the cell, the next Phone Release\n"
                 "  --dropped NUMBER[,NUMBER...]\n"
                 "                     a dropped E911 call queue with these callers (\"\" for none;\n"
                 "                     with --phone the line's abandoned calls join it); at SIGUSR1\n"
                 "                     the first is cleared at every position\n"
                 "  --dial-hold on     at SIGUSR1, hold the digital audio bus test as the telephone\n"
                 "                     code does before it dials (\"dial hold\"); the next releases it\n"
                 "  --send-file PIC[=FILE]\n"
                 "                     at SIGUSR1, offer FILE (default: the groups folder's configuration\n"
                 "                     packed into PgmFiles.zip) to the position PIC (its card index);\n"
                 "                     at the next, ask it to expand the archive; and so on in turn\n"
                 "  --diag-dialog transfer|t1|line:CH|download:CH[,CH...]\n"
                 "                     at SIGUSR1, open and press the diagnostics dialog: Programming\n"
                 "                     File Transfer (open, Start, close), the T1 Link Test (open,\n"
                 "                     close) or Advanced Diagnostics on the card CH (open and Off\n"
                 "                     Line, On Line, close) or Software Download on the cards CH\n"
                 "                     (card indexes, \"cic\" the local CIC; open and Start, close);\n"
                 "                     it reports what the dialog shows\n"
                 "  --settings on      report the position's diagnostic settings at start and at\n"
                 "                     every change: \"settings\" and nine 8-digit groups of hex\n"
                 "  --statistics show|print\n"
                 "                     at SIGUSR1, write the position's statistics report as the\n"
                 "                     statistics dialog shows it, or ask for it to be printed\n"
                 "  --encoder CH[:N]   encoder keys paging on the channel CH (card index): at\n"
                 "                     SIGUSR1 N (default 1) 1+1 pages \"012\" are stacked, the next\n"
                 "                     signals press and release Send in turn\n"
                 "  --status on        decode card status reports as the position program does\n"
                 "                     (default off: they are taken and dropped)\n");
    std::fprintf(stderr,
                 "  --history on       with --encoder: record the pages in the encoder history\n"
                 "                     (EncHist.his) and report its report after each\n"
                 "  SIGUSR2            writes the position's statistics report (as --statistics show)\n"
                 "  --udp PORT         open the position's local control socket on 127.0.0.1 PORT\n"
                 "                     (0: a free one, no events; else events to PORT + 1); it\n"
                 "                     reports each datagram carried out\n"
                 "  --wall-clock HH:MM the position's clock starts at this time of today and runs\n"
                 "                     on in real time (a count that must not meet the end of an\n"
                 "                     hour or a day); default the machine's clock\n");
}

std::optional<uint32_t> Number(const char* text, uint32_t least, uint32_t most) {
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || *text == '-' || value < least || value > most) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(value);
}

// "A:B", two decimal numbers within their ranges.
std::optional<std::pair<uint32_t, uint32_t>> NumberPair(const std::string& text, uint32_t mostA,
                                                        uint32_t leastB, uint32_t mostB) {
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    const auto a = Number(text.substr(0, colon).c_str(), 0, mostA);
    const auto b = Number(text.substr(colon + 1).c_str(), leastB, mostB);
    if (!a || !b) {
        return std::nullopt;
    }
    return std::make_pair(*a, *b);
}

// "N[,N...]", decimal numbers within a range.
std::optional<std::vector<uint32_t>> NumberList(const std::string& text, uint32_t least, uint32_t most) {
    std::vector<uint32_t> numbers;
    for (size_t at = 0; at <= text.size();) {
        const size_t comma = std::min(text.find(',', at), text.size());
        const auto number = Number(text.substr(at, comma - at).c_str(), least, most);
        if (!number) {
            return std::nullopt;
        }
        numbers.push_back(*number);
        at = comma + 1;
    }
    return numbers;
}

// "PIC=CH[,CH...]", decimal card indexes, into the map.
bool ParseTakeover(const std::string& text, CTakeoverMap& map) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos) {
        return false;
    }
    const auto position = Number(text.substr(0, equals).c_str(), 0, 255);
    if (!position) {
        return false;
    }
    const auto channels = NumberList(text.substr(equals + 1), 0, 255);
    if (!channels) {
        return false;
    }
    std::vector<uint16_t>& taken = map[static_cast<uint16_t>(*position)];
    for (const uint32_t channel : *channels) {
        taken.push_back(static_cast<uint16_t>(channel));
    }
    return true;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (i + 1 >= argc) {
            return std::nullopt;
        }
        const char* value = argv[++i];
        if (argument == "--device") {
            options.device = value;
        } else if (argument == "--root") {
            options.root = value;
        } else if (argument == "--speed") {
            const auto speed = Number(value, 1, 1000);
            if (!speed) {
                return std::nullopt;
            }
            options.speed = *speed;
        } else if (argument == "--cic-dialog") {
            const auto answer = CicDialogAnswer(value);
            if (!answer) {
                return std::nullopt;
            }
            options.cicDialogAnswer = *answer;
        } else if (argument == "--line-assignments") {
            options.lineAssignments = value;
        } else if (argument == "--dial-hold") {
            if (std::strcmp(value, "on") != 0) {
                return std::nullopt;
            }
            options.dialHold = true;
        } else if (argument == "--statistics") {
            if (std::strcmp(value, "show") == 0) {
                options.statistics = Options::EStatistics::show;
            } else if (std::strcmp(value, "print") == 0) {
                options.statistics = Options::EStatistics::print;
            } else {
                return std::nullopt;
            }
        } else if (argument == "--status") {
            if (std::strcmp(value, "on") != 0 && std::strcmp(value, "off") != 0) {
                return std::nullopt;
            }
            options.status = std::strcmp(value, "on") == 0;
        } else if (argument == "--transmit") {
            const auto channel = Number(value, 0, 255);
            if (!channel) {
                return std::nullopt;
            }
            options.transmit = static_cast<uint16_t>(*channel);
        } else if (argument == "--key") {
            if (std::strcmp(value, "cell") != 0 && std::strcmp(value, "transmit") != 0) {
                return std::nullopt;
            }
            options.cell = std::strcmp(value, "cell") == 0;
        } else if (argument == "--encoder") {
            // CH, or CH:N for N pages stacked.
            const bool paged = std::strchr(value, ':') != nullptr;
            const auto pair = paged ? NumberPair(value, 255, 1, 50) : std::nullopt;
            const auto channel = paged ? std::nullopt : Number(value, 0, 255);
            if (!pair && !channel) {
                return std::nullopt;
            }
            options.encoder = static_cast<uint16_t>(pair ? pair->first : *channel);
            options.encoderPages = pair ? static_cast<int>(pair->second) : 1;
        } else if (argument == "--history") {
            if (std::strcmp(value, "on") != 0) {
                return std::nullopt;
            }
            options.history = true;
        } else if (argument == "--udp") {
            const auto port = Number(value, 0, 65534);
            if (!port) {
                return std::nullopt;
            }
            options.udp = static_cast<uint16_t>(*port);
        } else if (argument == "--ali") {
            options.ali = value;
        } else if (argument == "--dropped") {
            options.droppedQueue = true;
            const std::string numbers = value;
            for (size_t at = 0; at < numbers.size();) {
                const size_t comma = std::min(numbers.find(',', at), numbers.size());
                options.dropped.push_back(numbers.substr(at, comma - at));
                at = comma + 1;
            }
        } else if (argument == "--place-holder") {
            const auto pair = NumberPair(value, 255, 1, 64);
            if (!pair) {
                return std::nullopt;
            }
            options.keys.placeHolder = SProbeKeyOptions::PlaceHolder{static_cast<uint16_t>(pair->first),
                                                                     static_cast<int>(pair->second)};
        } else if (argument == "--phone") {
            if (*value == '\0') {
                return std::nullopt;
            }
            options.keys.phoneLine = value;
        } else if (argument == "--assign") {
            const auto channel = Number(value, 0, 255);
            if (!channel) {
                return std::nullopt;
            }
            options.keys.assignChannel = static_cast<uint16_t>(*channel);
        } else if (argument == "--screen") {
            if (*value == '\0') {
                return std::nullopt;
            }
            options.keys.screen = value;
        } else if (argument == "--screen-key") {
            const auto number = Number(value, 1, 65535);
            if (!number) {
                return std::nullopt;
            }
            options.keys.screenKey = *number;
        } else if (argument == "--screen-press") {
            const auto presses = NumberList(value, 1, 65535);
            if (!presses) {
                return std::nullopt;
            }
            options.keys.screenPresses.assign(presses->begin(), presses->end());
        } else if (argument == "--aux-input") {
            const auto pair = NumberPair(value, 255, 0, 5);
            if (!pair) {
                return std::nullopt;
            }
            options.keys.auxInput = SProbeKeyOptions::AuxInput{static_cast<uint16_t>(pair->first),
                                                               static_cast<int>(pair->second)};
        } else if (argument == "--takeover") {
            if (!ParseTakeover(value, options.takeover)) {
                return std::nullopt;
            }
        } else if (argument == "--send-file") {
            const std::string text = value;
            const size_t equals = text.find('=');
            const auto target = Number(text.substr(0, equals).c_str(), 0, 255);
            if (!target) {
                return std::nullopt;
            }
            options.sendTarget = static_cast<uint16_t>(*target);
            if (equals != std::string::npos) {
                options.sendFile = text.substr(equals + 1);
            }
        } else if (argument == "--diag-dialog") {
            const std::string text = value;
            if (text == "transfer") {
                options.dialog = CProbeDiagDialogs::EKind::transfer;
            } else if (text == "t1") {
                options.dialog = CProbeDiagDialogs::EKind::t1;
            } else if (text.starts_with("line:")) {
                const auto card = Number(text.substr(5).c_str(), 0, 255);
                if (!card) {
                    return std::nullopt;
                }
                options.dialog = CProbeDiagDialogs::EKind::line;
                options.dialogCards = {static_cast<uint16_t>(*card)};
            } else if (text.starts_with("download:")) {
                for (size_t at = 9; at <= text.size();) {
                    const size_t comma = std::min(text.find(',', at), text.size());
                    const std::string item = text.substr(at, comma - at);
                    const auto card = item == "cic" ? std::optional<uint32_t>(CProbeDiagDialogs::kLocalCic)
                                                    : Number(item.c_str(), 0, 4095);
                    if (!card) {
                        return std::nullopt;
                    }
                    options.dialogCards.push_back(static_cast<uint16_t>(*card));
                    at = comma + 1;
                }
                options.dialog = CProbeDiagDialogs::EKind::download;
            } else {
                return std::nullopt;
            }
        } else if (argument == "--settings") {
            if (std::strcmp(value, "on") != 0) {
                return std::nullopt;
            }
            options.settings = true;
        } else if (argument == "--wall-clock") {
            const auto clock = NumberPair(value, 23, 0, 59);
            if (!clock) {
                return std::nullopt;
            }
            options.wallClockMinutes = clock->first * 60 + clock->second;
        } else if (argument == "--limit") {
            const auto seconds = Number(value, 1, 3600);
            if (!seconds) {
                return std::nullopt;
            }
            options.limitMs = *seconds * 1000;
        } else {
            return std::nullopt;
        }
    }
    if (options.device.empty() || options.root.empty()) {
        return std::nullopt;
    }
    if (options.history && !options.encoder) {
        return std::nullopt;
    }
    // The keys' main frame takes every notification: no other key may.
    if ((options.keys.Any() || options.encoder) && (options.transmit || !options.ali.empty())) {
        return std::nullopt;
    }
    // A dropped call queue may sit beside the keys' main frame (a phone cell
    // lets the queue take the calls of its line), never beside the others.
    if (options.droppedQueue && (options.transmit || !options.ali.empty())) {
        return std::nullopt;
    }
    return options;
}

// Sets the clock every CTime reads to today at `minutes` after midnight,
// running on from there in real time.
void StartWallClock(uint32_t minutes) {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    parts.tm_hour = static_cast<int>(minutes / 60);
    parts.tm_min = static_cast<int>(minutes % 60);
    parts.tm_sec = 0;
    parts.tm_isdst = -1;
    const auto start = static_cast<int64_t>(std::mktime(&parts));
    const auto began = std::chrono::steady_clock::now();
    CTime::SetClockSource([start, began] {
        return start +
               std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began)
                   .count();
    });
}

// The position's statistics report as the statistics dialog builds and shows
// it, one "statistics TEXT" line per report line with text; "statistics
// printing" while a printed report is pending.
void ShowStatistics(CProbeReporter& reporter, CStatistics& statistics) {
    if (statistics.LockUnlessPrinting()) {
        reporter.Report("statistics printing");
        return;
    }
    statistics.BuildReport(CTime::GetCurrentTime(), false, false);
    std::vector<std::string> lines;
    for (int i = 0; i < statistics.GetLineCount(); ++i) {
        std::string line = statistics.GetReportLine(i);
        std::erase(line, '\n');
        if (!line.empty()) {
            lines.push_back(std::move(line));
        }
    }
    statistics.Unlock();
    for (const std::string& line : lines) {
        reporter.Report("statistics " + line);
    }
    reporter.Report("statistics end");
}

// Reports the position's nine diagnostic settings ("settings" and a group of
// eight hex digits each, bytes as stored) when they differ from `shown`.
void ReportSettingsChange(CProbeReporter& reporter, std::string& shown) {
    const auto settings = ThePositionState().GetDiagSettings();
    std::string line = "settings";
    char pair[3];
    for (size_t i = 0; i < settings.size(); ++i) {
        if (i % 4 == 0) {
            line += ' ';
        }
        std::snprintf(pair, sizeof pair, "%02X", settings[i]);
        line += pair;
    }
    if (line != shown) {
        shown = line;
        reporter.Report(line);
    }
}

// Waits for the position's exit, a signal or the limit; true on the limit.
// SIGUSR1 runs `onUser`, SIGUSR2 `onSecond`, and the wait goes on;
// `onSlice` runs every 20 ms.
bool WaitForEnd(CProbeReporter& reporter, const sigset_t& signals, uint32_t limitMs,
                const std::function<void()>& onUser, const std::function<void()>& onSecond,
                const std::function<void()>& onSlice) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    const timespec slice{0, 20'000'000};
    while (std::chrono::steady_clock::now() < deadline) {
        if (reporter.WaitForExit(0)) {
            return false;
        }
        onSlice();
        const int signal = sigtimedwait(&signals, nullptr, &slice);
        if (signal == SIGUSR1) {
            // What was posted before the press runs first, as a window's
            // queued messages run before a later key press.
            onSlice();
            onUser();
        } else if (signal == SIGUSR2) {
            onSlice();
            onSecond();
        } else if (signal > 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options) {
        Usage();
        return kExitUsage;
    }

    // Signals are taken by the main thread's wait, never by a worker.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    sigaddset(&signals, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    if (options->wallClockMinutes) {
        StartWallClock(*options->wallClockMinutes);
    }
    CRootFolder::Set(options->root);
    ThePositionState().ReadVersionInformation();
    CScaledStartUpTiming timing(options->speed);
    auto reporter = std::make_shared<CProbeReporter>(stdout, options->cicDialogAnswer);
    CMessageBox::Scope messageBoxes(reporter);
    CProbeKeyHost keyServices;
    std::unique_ptr<CProgramRuntime> runtime = MakePositionRuntime(
        {.errorReports = reporter.get(), .notifications = reporter.get(), .keyHandlers = &keyServices});
    // The start-up, status and transmit threads are given the running
    // position's state.
    CPositionState& position = runtime->Runtime().PositionState();

    CCardTable& table = TheCardTable();
    if (!table.Load(CQelMap::SystemMapPath())) {
        std::fprintf(stderr, "vexl-position-probe: cannot read the system map %s\n",
                     CQelMap::SystemMapPath().string().c_str());
        return kExitSetUp;
    }
    table.BuildCardTable(&table);
    ThePositionState().BuildBusyLists();
    ThePositionRuntime().LocalCicInfo().ResetStatus();
    ThePositionRuntime().LocalCicInfo().SetCardType(kCardTypeCic);

    CCICard card;
    card.SetDevicePath(options->device);
    if (card.Open() == 0 || card.IsOpen() == 0) {
        std::fprintf(stderr, "vexl-position-probe: cannot open the card device %s\n",
                     options->device.c_str());
        return kExitSetUp;
    }

    // The diagnostics restart the start-up after a reset of the own CIC or
    // PIC, as the program's host does. They outlive the threads.
    CWorkerThreads* running = nullptr;
    CProbeDiagnostics diagnostics(*reporter, options->speed, [&running] {
        auto* startUp = running != nullptr ? dynamic_cast<CInitStrtThread*>(running->StartUp()) : nullptr;
        if (startUp != nullptr && startUp->GetHandler() != nullptr) {
            startUp->GetHandler()->Restart();
        }
    });
    ThePositionState().SetStateObserver([&reporter, &diagnostics](int from, int to) {
        reporter->OnStateChange(from, to);
        diagnostics.OnStateChange(to);
    });
    reporter->Report("state " + std::to_string(ThePositionState().GetState()));

    // The position's statistics: built by the start-up, counted by the status
    // thread, its periods ended and its report printed by the diagnostics.
    CStatistics statistics;
    diagnostics.SetStatistics(&statistics);
    CInitStrtServices services;
    services.statistics = &statistics;
    services.errorLog = reporter.get();
    services.notifications = reporter.get();
    services.timing = &timing;
    services.lineAssignmentsFile = options->lineAssignments;
    services.diagnostics = &diagnostics.Link();
    services.positionState = &position;
    std::unique_ptr<CProbeTransmitKey> transmitKey;
    CNotificationHost* statusSink = reporter.get();
    if (options->transmit) {
        if (options->cell) {
            keyServices.RouteToKeys();
        }
        transmitKey = std::make_unique<CProbeTransmitKey>(*reporter, *options->transmit, options->cell);
        statusSink = transmitKey.get();
        runtime->SetNotifications(statusSink);
    }
    std::unique_ptr<CProbeAliKeys> aliKeys;
    if (!options->ali.empty()) {
        keyServices.RouteToKeys();
        aliKeys = std::make_unique<CProbeAliKeys>(*reporter, options->ali);
        statusSink = aliKeys.get();
        runtime->SetNotifications(statusSink);
    }
    std::unique_ptr<CProbeMainFrame> mainFrame;
    std::unique_ptr<CProbeKeys> keys;
    std::unique_ptr<CProbeDroppedCalls> droppedCalls;
    std::unique_ptr<CProbeEncoderKeys> encoderKeys;
    std::unique_ptr<CProbeEncoderHistory> history;
    if (options->keys.Any() || options->droppedQueue || options->encoder) {
        keyServices.RouteToKeys();
        mainFrame = std::make_unique<CProbeMainFrame>(*reporter, [&keys] {
            if (keys) {
                keys->OnScreensReady();
            }
        });
        if (options->keys.Any()) {
            keys = std::make_unique<CProbeKeys>(*reporter, options->keys);
        }
        if (options->droppedQueue) {
            droppedCalls = std::make_unique<CProbeDroppedCalls>(*reporter, options->dropped);
        }
        if (options->encoder) {
            encoderKeys =
                std::make_unique<CProbeEncoderKeys>(*reporter, *options->encoder, options->encoderPages);
            mainFrame->SetChannelStatusHost(&encoderKeys->StatusHandlers());
            if (options->history) {
                history = std::make_unique<CProbeEncoderHistory>(*reporter);
            }
        }
        statusSink = mainFrame.get();
        // The start-up's "Screens Ready" reaches the keys through the frame.
        services.notifications = statusSink;
        runtime->SetNotifications(statusSink);
    }
    std::unique_ptr<CProbeDiagDialogs> dialogs;
    if (options->dialog) {
        dialogs = std::make_unique<CProbeDiagDialogs>(*reporter, diagnostics.Link(), diagnostics.Log(),
                                                      *options->dialog, options->dialogCards);
    }
    std::unique_ptr<CProbeFileSend> fileSend;
    if (options->sendTarget) {
        fileSend = std::make_unique<CProbeFileSend>(*reporter, diagnostics.Link(), *options->sendTarget,
                                                    options->sendFile);
    }
    std::unique_ptr<CProbeUdpControl> udp;
    if (options->udp) {
        udp = std::make_unique<CProbeUdpControl>(*reporter, *options->udp);
        udp->Start();
    }
    CWorkerThreads::Factories factories{
        [&services](CCICard* device) { return MakeInitStrtThread(device, services); },
        [&diagnostics](CCICard* device) { return diagnostics.MakeThread(device); },
        [&options, statusSink, &statistics, &position](CCICard* device) {
            if (!options->status) {
                return MakeWorker<CKelvoThread>(device);
            }
            CStatusServices status;
            status.notifications = statusSink;
            status.statistics = &statistics;
            status.positionState = &position;
            return MakeStatusThread(device, status);
        },
        // In Demo Mode the transmit threads drop every packet.
        {&position, {}},
    };
    CWorkerThreads threads;
    running = &threads;
    const std::filesystem::path packetLog = options->root / "Messages.txt";
    if (!threads.Start(&card, factories, packetLog.string())) {
        std::fprintf(stderr, "vexl-position-probe: the worker threads could not be started\n");
        return kExitSetUp;
    }
    threads.ResumeForStartUp();

    int encoderSlices = 0;
    std::string settingsShown;
    const bool timedOut = WaitForEnd(
        *reporter, signals, options->limitMs,
        [&] {
            if (options->dialHold) {
                diagnostics.ToggleDialHold();
                return;
            }
            if (fileSend) {
                fileSend->OnSignal();
                return;
            }
            if (dialogs) {
                dialogs->OnSignal();
                return;
            }
            if (options->statistics == Options::EStatistics::show) {
                ShowStatistics(*reporter, statistics);
                return;
            }
            if (options->statistics == Options::EStatistics::print) {
                diagnostics.Link().PrintStatistics();
                return;
            }
            if (transmitKey) {
                transmitKey->Toggle();
                return;
            }
            if (aliKeys) {
                aliKeys->Press();
                return;
            }
            if (droppedCalls) {
                droppedCalls->ClearFirst();
                return;
            }
            if (keys) {
                keys->OnSignal();
                return;
            }
            if (encoderKeys) {
                encoderKeys->OnSignal();
                return;
            }
            const int applied = keyServices.Takeover().Publish(options->takeover, 1, 1);
            reporter->Report("takeover published " + std::to_string(applied));
        },
        [&] { ShowStatistics(*reporter, statistics); },
        [&] {
            if (options->settings) {
                ReportSettingsChange(*reporter, settingsShown);
            }
            if (dialogs) {
                dialogs->RunPending();
            }
            if (transmitKey) {
                transmitKey->RunPending();
            }
            if (aliKeys) {
                aliKeys->RunPending();
            }
            if (mainFrame) {
                mainFrame->RunPending();
            }
            if (droppedCalls) {
                droppedCalls->ReportRows();
            }
            if (udp) {
                udp->RunPending();
            }
            // The call stack's timers every 100 ms, as the main frame's
            // timer ticks them.
            constexpr int kSlicesPerTick = 5;
            if (encoderKeys && ++encoderSlices % kSlicesPerTick == 0) {
                encoderKeys->Tick();
            }
        });
    if (timedOut) {
        reporter->Report("probe time limit");
    }
    card.Close();
    fileSend.reset();
    dialogs.reset();
    threads.StopAll();
    udp.reset();
    transmitKey.reset();
    aliKeys.reset();
    keys.reset();
    droppedCalls.reset();
    if (encoderKeys) {
        mainFrame->SetChannelStatusHost(nullptr);
    }
    encoderKeys.reset();
    history.reset();
    mainFrame.reset();
    ThePositionState().SetStateObserver(nullptr);
    runtime.reset();
    return timedOut ? kExitTimeLimit : 0;
}
