// ovandra: the interface-card driver daemon. Loads the card driver over the
// simulated card and serves the card device on a local socket until SIGINT
// or SIGTERM.
#include "driver/COvandraDaemon.h"
#include "driver/CRackLink.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: ovandra [--socket PATH] [--rack PATH]\n"
                 "  --socket PATH  the card device socket (default $VEXL_CICDEV, else %s)\n"
                 "  --rack PATH    a socket on which a rack simulator plays the card's far side\n",
                 COvandraDaemon::kDefaultSocketPath);
}

}  // namespace

int main(int argc, char** argv) {
    const char* fromEnvironment = std::getenv("VEXL_CICDEV");
    std::string socketPath = fromEnvironment != nullptr && *fromEnvironment != '\0'
                                 ? fromEnvironment
                                 : COvandraDaemon::kDefaultSocketPath;
    std::string rackPath;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if ((argument == "--socket" || argument == "--rack") && i + 1 < argc) {
            (argument == "--socket" ? socketPath : rackPath) = argv[++i];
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
    std::string error;
    if (!daemon.Start(&error)) {
        std::fprintf(stderr, "ovandra: %s\n", error.c_str());
        return 1;
    }
    CRackLink rack(daemon.Card());
    if (!rackPath.empty() && !rack.Start(rackPath, &error)) {
        std::fprintf(stderr, "ovandra: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(stderr, "ovandra: serving %s\n", socketPath.c_str());
    int signal = 0;
    sigwait(&signals, &signal);
    daemon.Stop();
    return 0;
}
