// vexl-netserver: the stand-in network server on 127.0.0.1 for road runs.
//
//   vexl-netserver [--port N] [--position-port N] [--share DIR]
//                  [--logging-disk 0|1] [--keepalive-ms N] [--transcript FILE]
//                  [--site-page PAGE]
//
// It answers the position's registration with a login answer naming
// DIR/recordings (made when missing) and sends a keep-alive every N ms.
// With --site-page it answers every site information request with PAGE (a
// path of the position's page folder, as c:\vexl\pages\site-info.html, or
// a web address).
// Commands on standard input, one a line: "silent" (no keep-alives, no
// answers), "talk" (again), "send TYPE SIZE" (a zero-filled datagram),
// "quit". Every datagram received goes to the transcript file as
// "<type> <length> <hex>" and a short line to standard output.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include "tests/netserver/CNetServerSim.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    uint16_t port = 10001;
    uint16_t positionPort = 0;
    std::filesystem::path share;
    int loggingDisk = 1;
    int keepAliveMs = 4000;
    std::filesystem::path transcript;
    std::string sitePage;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        const std::string value = argv[i + 1];
        if (option == "--port") {
            port = static_cast<uint16_t>(std::stoi(value));
        } else if (option == "--position-port") {
            positionPort = static_cast<uint16_t>(std::stoi(value));
        } else if (option == "--share") {
            share = value;
        } else if (option == "--logging-disk") {
            loggingDisk = std::stoi(value);
        } else if (option == "--keepalive-ms") {
            keepAliveMs = std::stoi(value);
        } else if (option == "--transcript") {
            transcript = value;
        } else if (option == "--site-page") {
            sitePage = value;
        } else {
            std::cerr << "vexl-netserver: unknown option " << option << '\n';
            return 2;
        }
    }
    CNetServerSim server(port);
    if (!server.IsBound()) {
        std::cerr << "vexl-netserver: port " << port << " cannot be bound\n";
        return 1;
    }
    server.SetPosition(positionPort);
    std::string folder;
    if (!share.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(share / "recordings", ec);
        folder = std::filesystem::absolute(share / "recordings").string();
    }
    server.SetLoginAnswer(true, loggingDisk, folder);
    server.SetKeepAliveEvery(keepAliveMs);
    server.SetTranscriptFile(transcript);
    server.SetSitePage(sitePage);

    size_t seen = 0;
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&] {
        for (; seen < server.Transcript().size(); ++seen) {
            const auto& d = server.Transcript()[seen];
            std::cout << "received type " << d.type << ", " << d.bytes.size() << " bytes" << std::endl;
        }
    });
    report.start(100);

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            input.setEnabled(false);
            return;
        }
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "silent") {
            server.SetSilent(true);
        } else if (command == "talk") {
            server.SetSilent(false);
        } else if (command == "send") {
            int type = 0;
            size_t size = 8;
            words >> type >> size;
            server.Send(type, size);
        } else if (command == "quit") {
            QCoreApplication::quit();
        }
    });
    std::cout << "vexl-netserver on 127.0.0.1:" << server.Port() << std::endl;
    return QCoreApplication::exec();
}
