// ovandra: the interface-card driver daemon. Loads the card driver over the
// simulated card and serves the card device on a local socket until SIGINT
// or SIGTERM.
#include "cicdev/DeviceIoProtocol.h"
#include "cicdev/DeviceSpinTime.h"
#include "driver/COvandraDaemon.h"
#include "driver/CRackLink.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: ovandra [--socket PATH] [--rack PATH] [--spin US]\n"
                 "  --socket PATH  the card device socket (default $VEXL_CICDEV, else %s)\n"
                 "  --rack PATH    a socket on which a rack simulator plays the card's far side\n"
                 "  --spin US      microseconds to poll for the client's next request before\n"
                 "                 sleeping (default $VEXL_CICDEV_SPIN_US, else %lld; 0: never;\n"
                 "                 at most %lld)\n",
                 kDeviceDefaultSocketPath, static_cast<long long>(kDeviceSpinDefault.count()),
                 static_cast<long long>(kDeviceSpinLimit.count()));
}

}  // namespace

int main(int argc, char** argv) {
    std::string socketPath = DeviceSocketPathFromEnvironment();
    std::string rackPath;
    std::chrono::microseconds spin = DeviceSpinFromEnvironment();
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if ((argument == "--socket" || argument == "--rack") && i + 1 < argc) {
            (argument == "--socket" ? socketPath : rackPath) = argv[++i];
        } else if (argument == "--spin" && i + 1 < argc && *argv[i + 1] != '\0' &&
                   std::strspn(argv[i + 1], "0123456789") == std::strlen(argv[i + 1])) {
            spin = DeviceSpinFromText(argv[++i]);
        } else if (argument == "--help" || argument == "-h") {
            Usage();
            return 0;
        } else {
            Usage();
            return 2;
        }
    }

    // The signals are taken by sigwait below, not by a handler.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    COvandraDaemon daemon(socketPath);
    daemon.SetSpinTime(spin);
    std::string error;
    if (!daemon.Start(&error)) {
        std::fprintf(stderr, "ovandra: %s\n", error.c_str());
        return 1;
    }
    CRackLink rack(daemon.Card());
    // A test starts the position only once the rack is taken: what the
    // position sends before that is lost.
    const auto connected = [] { std::fprintf(stderr, "ovandra: rack connected\n"); };
    if (!rackPath.empty() && !rack.Start(rackPath, &error, connected)) {
        std::fprintf(stderr, "ovandra: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "ovandra: interrupt and serving threads: %s\n",
                 daemon.Scheduling().Describe().c_str());
    std::fprintf(stderr, "ovandra: serving %s\n", socketPath.c_str());
    int signal = 0;
    sigwait(&signals, &signal);
    daemon.Stop();
    return 0;
}
