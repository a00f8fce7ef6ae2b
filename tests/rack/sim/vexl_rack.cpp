// vexl-rack: the simulated card rack behind the positions' card driver
// daemons, for integration tests. See tests/rack/README.md.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "cicdev/CThreadScheduling.h"
#include "model/sysmap/CQelMap.h"
#include "platform/CRootFolder.h"
#include "tests/rack/sim/CRack.h"
#include "tests/rack/sim/CRackServer.h"
#include "tests/rack/sim/CRackTranscript.h"

namespace {

// Given to each position in turn, so the whole set-up may wait this long several times over.
constexpr uint32_t kConnectWaitMs = 5000;

void Usage() {
    std::fprintf(stderr,
                 "usage: vexl-rack [--root DIR] --position PIC=SOCKET [--position PIC=SOCKET ...]\n"
                 "                 [--transcript FILE] [--script FILE ...] [--command LINE ...]\n"
                 "                 [--control SOCKET] [--stdin] [--speed N]\n"
                 "  --position PIC=SOCKET  a position whose PIC is at PIC (CAGE:SLOT or a card name)\n"
                 "                         behind the daemon whose --rack socket is SOCKET\n"
                 "  --transcript FILE      every packet, one line each\n"
                 "  --script FILE          script lines run at start (in order, with --command)\n"
                 "  --command LINE         one script line run at start\n"
                 "  --control SOCKET       a socket taking script lines while the rack runs\n"
                 "  --stdin                script lines from standard input while the rack runs\n"
                 "  --speed N              the rack's clock runs N times faster (default 1)\n");
}

}  // namespace

// Reads the options, builds the rack from the system map, connects the positions, runs the start
// scripts and then serves. Returns 2 for bad options, an unknown PIC or a failing script, 1 when
// the map, the transcript or a socket fails, and otherwise what Run returns.
int main(int argc, char** argv) {
    std::vector<std::pair<std::string, std::string>> positions;  // PIC, socket
    // One list for both options, so files and single lines run in the order they were given.
    std::vector<std::pair<bool, std::string>> scripts;           // file?, text
    std::string transcriptPath;
    std::string controlPath;
    bool readStdin = false;
    uint32_t speed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // An option that needs a value but stands last matches no branch below and ends in the
        // usage text.
        const bool hasValue = i + 1 < argc;
        if (argument == "--root" && hasValue) {
            ++i;  // taken by CRootFolder::Choose
        } else if (argument == "--position" && hasValue) {
            const std::string value = argv[++i];
            // The first equals sign splits the value, so a socket path may hold more of them:
            // "0:2=/run/a=b" gives "0:2" and "/run/a=b".
            const size_t equals = value.find('=');
            if (equals == std::string::npos || equals == 0 || equals + 1 == value.size()) {
                Usage();
                return 2;
            }
            positions.emplace_back(value.substr(0, equals), value.substr(equals + 1));
        } else if (argument == "--transcript" && hasValue) {
            transcriptPath = argv[++i];
        } else if ((argument == "--script" || argument == "--command") && hasValue) {
            scripts.emplace_back(argument == "--script", argv[++i]);
        } else if (argument == "--control" && hasValue) {
            controlPath = argv[++i];
        } else if (argument == "--speed" && hasValue) {
            const std::string value = argv[++i];
            char* end = nullptr;
            const unsigned long number = std::strtoul(value.c_str(), &end, 10);
            // strtoul takes a minus sign and wraps the number round, hence the check of the first
            // character. The end pointer rejects "10x", and a number too large for the type comes
            // back as the greatest one, which is above 1000.
            if (value.empty() || *end != '\0' || value[0] == '-' || number < 1 || number > 1000) {
                Usage();
                return 2;
            }
            speed = static_cast<uint32_t>(number);
        } else if (argument == "--stdin") {
            readStdin = true;
        } else if (argument == "--help" || argument == "-h") {
            Usage();
            return 0;
        } else {
            Usage();
            return 2;
        }
    }
    if (positions.empty()) {
        Usage();
        return 2;
    }

    // The signals end the server's loop through its signal descriptor.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // From here on a signal that comes during the set-up stays pending until the server takes it,
    // where it would otherwise end the process at once.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    CRootFolder::Choose(argc, argv);
    CQelMap map;
    const auto mapPath = CQelMap::SystemMapPath();
    if (!map.Load(mapPath)) {
        std::fprintf(stderr, "vexl-rack: cannot read the system map %s\n", mapPath.string().c_str());
        return 1;
    }
    CRack rack(map.m_qelInfo);
    // The revisions are optional: without a path for them the rack runs on.
    if (const auto revisions = CRootFolder::Map("c:\\vexl\\program\\qelsoft.rev")) {
        rack.LoadRevisions(*revisions);
    }
    CRackTranscript transcript;
    if (!transcriptPath.empty()) {
        if (!transcript.Open(transcriptPath)) {
            std::fprintf(stderr, "vexl-rack: cannot write the transcript %s\n", transcriptPath.c_str());
            return 1;
        }
        rack.SetTranscript(&transcript);
    }
    CRackServer server(rack);
    server.SetSpeed(speed);
    std::string error;
    for (const auto& [pic, socket] : positions) {
        // A cage and slot is tried first; only text that is none is looked up as a card name.
        auto index = ParseCageSlot(pic);
        if (!index) {
            index = rack.IndexOfName(pic);
        }
        if (!index) {
            std::fprintf(stderr, "vexl-rack: \"%s\" is no cage and slot and no card of the map\n",
                         pic.c_str());
            return 2;
        }
        // Adding and connecting go in step, because ConnectPosition serves the next position in
        // the order they were added to the rack.
        rack.AddPosition(*index);
        if (!server.ConnectPosition(socket, kConnectWaitMs, &error)) {
            std::fprintf(stderr, "vexl-rack: %s\n", error.c_str());
            return 1;
        }
    }
    // The rack gets the server's time before the start scripts, so that they run on the clock used
    // while serving.
    rack.SetTime(server.RackTimeMs());
    for (const auto& [isFile, text] : scripts) {
        // The first script that fails ends the program. The control socket opens only after this
        // loop, so no control line can come between the start scripts.
        if (!(isFile ? rack.RunScriptFile(text, &error) : rack.RunLine(text, &error))) {
            std::fprintf(stderr, "vexl-rack: %s\n", error.c_str());
            return 2;
        }
    }
    if (!controlPath.empty() && !server.ListenControl(controlPath, &error)) {
        std::fprintf(stderr, "vexl-rack: %s\n", error.c_str());
        return 1;
    }
    if (readStdin) {
        server.ReadStandardInput();
    }
    // The rack plays cards, whose answers wait for no processor: like the
    // driver daemon it runs raised where it may, so that on a loaded machine
    // only the positions' own threads wait for a turn.
    const CThreadScheduling scheduling = CThreadScheduling::RaiseCallingThread();
    std::fprintf(stderr, "vexl-rack: %s\n", scheduling.Describe().c_str());
    // Printed once the links, scripts and control socket are ready, so a caller can wait for this
    // line. The flush matters when standard output is a pipe, where the text would otherwise stay
    // in the buffer.
    std::printf("vexl-rack: ready, %d position(s)\n", rack.PositionCount());
    std::fflush(stdout);
    return server.Run();
}
