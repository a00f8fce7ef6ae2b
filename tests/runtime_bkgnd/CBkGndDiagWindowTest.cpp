// The diagnostics dialogs close while the background thread posts them the
// replies it receives: a post must be done before the window it goes to is
// destroyed. Runs under ThreadSanitizer with the rest of this executable.
#include <gtest/gtest.h>

#include <QMetaObject>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "runtime/core/threads/CDiagReplySlot.h"
#include "runtime/diag/bkgnd/CBkGndFileExchange.h"
#include "tests/runtime_bkgnd/BkGndDiagFixture.h"
#include "tests/support/WaitFor.h"

namespace {

// Posts for real, after asking the window its class (a virtual call on it,
// as anything that reaches a window makes), and counts the posts.
class CCountingWindowHost : public CBkGndDiagHost {
public:
    void PostWindowMessage(QObject* window, uint32_t message, uintptr_t wParam, intptr_t lParam) override {
        const char* className = window->metaObject()->className();
        if (className != nullptr) {
            ++m_posts;
        }
        CBkGndDiagHost::PostWindowMessage(window, message, wParam, lParam);
    }
    int Posts() const { return m_posts.load(); }

private:
    std::atomic<int> m_posts{0};
};

// A dialog's window as the dialogs hold it: registered once made, detached
// first thing as it is destroyed.
class CClosingWindow : public QObject {
public:
    CClosingWindow(const std::function<void(QObject*)>& attach, std::function<void(QObject*)> detach)
        : m_detach(std::move(detach)) {
        attach(this);
    }
    ~CClosingWindow() override { m_detach(this); }
    CClosingWindow(const CClosingWindow&) = delete;
    CClosingWindow& operator=(const CClosingWindow&) = delete;

private:
    std::function<void(QObject*)> m_detach;
};

class BkGndDiagWindowTest : public BkGndDiagFixture {
protected:
    void SetUp() override {
        AddCards();
        CBkGndDiagServices services;
        services.errorLog = &log;
        services.notifications = &notes;
        services.host = &m_windows;
        diag = std::make_unique<CBkGndDiagProcessHndlr>(nullptr, services);
    }

    CCountingWindowHost m_windows;
};

TEST_F(BkGndDiagWindowTest, ADialogClosingWhileRepliesArriveIsNeverPostedToOnceGone) {
    struct Case {
        const char* name;
        std::function<void(QObject*)> attach;
        std::function<void(QObject*)> detach;
        CCardPacket reply;
    };
    CBkGndFileExchange& exchange = diag->Exchange();
    const Case cases[] = {
        {"reply slot", [](QObject* w) { T1TestReplySlot.SetWindow(w); },
         [](QObject* w) { T1TestReplySlot.DetachWindow(w); }, CCardPacket(kOwn, kPrinter, 147, 1, {7})},
        {"file exchange", [&](QObject* w) { exchange.SetExchangeWindow(w); },
         [&](QObject*) { exchange.SetExchangeWindow(nullptr); }, CCardPacket(kOwn, kPrinter, 146, 3, 46)},
    };
    constexpr int kDialogs = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> stop{false};
        std::thread replies([&] {
            while (!stop.load()) {
                diag->DispatchPacket(c.reply.Bytes());
            }
        });
        for (int i = 0; i < kDialogs; ++i) {
            auto window = std::make_unique<CClosingWindow>(c.attach, c.detach);
            // At least one reply reaches this window before it closes.
            const int before = m_windows.Posts();
            ASSERT_TRUE(WaitFor([&] { return m_windows.Posts() > before + 1; })) << i;
            window.reset();
        }
        stop.store(true);
        replies.join();
    }
}

}  // namespace
