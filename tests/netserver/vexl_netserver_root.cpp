// vexl-netserver-root: readies a configuration root for a run against the
// stand-in server.
//
//   vexl-netserver-root [--record] ROOT [LOGIN PASSWORD OPERATOR]
//   vexl-netserver-root --link PORT ROOT
//
// Every position of ROOT's system map gets "Enable Network Operations" and
// "Enable Operator Login", the server address becomes 127.0.0.1, and the
// password table holds the given operator (default "jsmith" / "secret" /
// "John Smith") besides what it held; the dimmer delay becomes one minute,
// so the logged-off screen shows after a minute without a login. Every QPL
// and QTI line records its calls, so the summary of each call that ends at
// the controlling position goes to the server. With --record every position
// also records its calls: both internal recorders and administrative line
// logging on, so each call leaves a WAV for the server.
//
// With --link only the server link is set up, for the live console: every
// position gets "Enable Network Operations" and the server address
// 127.0.0.1, and the position program's profile names PORT as the server's
// (the position binds the default port itself, so the server takes another).
// Nothing else changes: no login, no recording.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/sidefiles/COpPasswordEntry.h"
#include "model/sidefiles/COpPasswordList.h"
#include "model/sysmap/CQelMap.h"
#include "platform/CProfile.h"
#include "platform/CRootFolder.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: vexl-netserver-root [--record] ROOT [LOGIN PASSWORD OPERATOR]\n"
                 "       vexl-netserver-root --link PORT ROOT\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const bool record = argc > 1 && std::string(argv[1]) == "--record";
    const bool linkOnly = argc > 1 && std::string(argv[1]) == "--link";
    int serverPort = 0;
    if (linkOnly) {
        if (argc != 4) {
            return Usage();
        }
        serverPort = std::atoi(argv[2]);
        if (serverPort <= 0 || serverPort > 65535) {
            std::fprintf(stderr, "vexl-netserver-root: %s is not a port\n", argv[2]);
            return 2;
        }
        argc -= 2;
        argv += 2;
    } else if (record) {
        --argc;
        ++argv;
    }
    if (argc != 2 && (linkOnly || argc != 5)) {
        return Usage();
    }
    const std::filesystem::path root = argv[1];
    CRootFolder::Set(root);
    const std::filesystem::path mapPath = root / "GROUPS" / "QELMAP.DAT";
    CQelMap map;
    if (!map.Load(mapPath)) {
        std::fprintf(stderr, "vexl-netserver-root: cannot read %s\n", mapPath.c_str());
        return 1;
    }
    map.m_qelInfo.m_dwServerAddress = 0x7F000001;
    for (const auto& [name, card] : map.m_qelInfo.Cards()) {
        auto* pic = dynamic_cast<CPicInfo*>(card.get());
        if (pic != nullptr) {
            pic->m_podInfo.m_nEnableNetwork = 1;
        }
        if (linkOnly) {
            continue;
        }
        if (pic != nullptr) {
            pic->m_podInfo.m_nEnableOperatorLogin = 1;
            // The logged-off screen shows after a minute without a login.
            pic->m_podInfo.m_nDimmerDelay = 1;
            if (record) {
                pic->m_podInfo.m_nSelectRecorderEnabled = 1;
                pic->m_podInfo.m_nTelRecorderEnabled = 1;
                pic->m_podInfo.m_nAdminLineLogging = 1;
            }
        }
        for (int line = 1; line <= CQplInfo::kLineCount; ++line) {
            if (auto* qpl = dynamic_cast<CQplInfo*>(card.get())) {
                qpl->GetLineInfo(line)->m_nEnableRecording = 1;
            } else if (auto* qti = dynamic_cast<CQtiInfo*>(card.get())) {
                qti->GetLineInfo(line)->m_nEnableRecording = 1;
            }
        }
    }
    if (!map.Save(mapPath)) {
        std::fprintf(stderr, "vexl-netserver-root: cannot write %s\n", mapPath.c_str());
        return 1;
    }
    if (linkOnly) {
        if (!CProfile::ProgramProfile().WriteInt("network", "serverport", serverPort)) {
            std::fprintf(stderr, "vexl-netserver-root: cannot write %s\n",
                         CProfile::ProgramProfile().Path().c_str());
            return 1;
        }
        return 0;
    }
    COpPasswordList table;
    table.Load();
    const std::string login = argc == 5 ? argv[2] : "jsmith";
    table.SetAt(login, std::make_unique<COpPasswordEntry>(argc == 5 ? argv[4] : "John Smith",
                                                          argc == 5 ? argv[3] : "secret"));
    if (table.Save() != 1) {
        std::fprintf(stderr, "vexl-netserver-root: cannot write the password table\n");
        return 1;
    }
    return 0;
}
