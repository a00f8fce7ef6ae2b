/*
 * Gives tests of the server link a notification host that records posts, a Qt application, a
 * bounded event pump and a fixture with temporary folders and loopback settings. A test can set up
 * its link from Settings(), run the event loop with PumpUntil() and then check what m_posts has
 * recorded.
 */
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/RuntimeServices.h"
#include "runtime/keys/server/CNetworkManagerDlg.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"

// The notifications the link posts, with their data.
class CPostedNotifications : public CNotificationHost {
public:
    struct SPost {
        uint32_t id = 0;
        std::any payload;
    };
    // The parameter is dropped in both overloads, so tests can check the id and payload. An empty
    // any marks a post without payload.
    void PostNotification(uint32_t id, intptr_t /*param*/) override { posts.push_back({id, {}}); }
    void PostNotificationWithPayload(uint32_t id, intptr_t /*param*/, std::any payload) override {
        posts.push_back({id, std::move(payload)});
    }
    // Keeps repeats and the order of posting, so whole sequences can be compared.
    std::vector<uint32_t> Ids() const {
        std::vector<uint32_t> ids;
        for (const SPost& post : posts) {
            ids.push_back(post.id);
        }
        return ids;
    }
    size_t Count(uint32_t id) const {
        size_t n = 0;
        for (const SPost& post : posts) {
            n += post.id == id ? 1 : 0;
        }
        return n;
    }
    std::vector<SPost> posts;
};

inline void EnsureServerTestApplication() {
    if (QCoreApplication::instance() == nullptr) {
        // QCoreApplication keeps references to argc and argv, so they must live as long as it
        // does.
        static int argc = 1;
        static char name[] = "test_runtime_keys_server";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
}

// Runs the event loop until `done` holds or two seconds have passed.
inline bool PumpUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    // The condition is asked before events are processed and again after the loop, so it should
    // have no side effects.
    while (!done() && timer.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

// A root folder of its own, with its program folder.
class CServerLinkTest : public ::testing::Test {
protected:
    static constexpr uint32_t kLoopback = 0x7F000001;

    static void SetUpTestSuite() { EnsureServerTestApplication(); }

    // The guard needs the path of m_root, which is therefore declared first.
    CServerLinkTest() : m_rootGuard(m_root.Path()) {
        std::filesystem::create_directories(m_root / "PROGRAM");
        m_mountRoot = m_root / "share";
        std::filesystem::create_directories(m_mountRoot / "recordings");
    }

    CNetworkManagerDlg::SSettings Settings(uint16_t serverPort = 10001) const {
        CNetworkManagerDlg::SSettings settings;
        settings.serverAddress = kLoopback;
        settings.serverPort = serverPort;
        // By socket convention, port 0 lets the system pick a free one.
        settings.localPort = 0;
        settings.mountRoot = m_mountRoot;
        settings.computerName = "DISPATCH-PC-7";
        return settings;
    }

    CTempDir m_root;
    CRootFolderGuard m_rootGuard;
    std::filesystem::path m_mountRoot;
    CPostedNotifications m_posts;
};
