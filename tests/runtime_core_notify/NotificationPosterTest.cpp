/*
 * Exercises the road a notification takes from a posting thread to the main frame.
 * CNotificationPoster turns a post into a Qt event for CTarget, whose event() hands it through
 * Deliver to the dispatcher, and the dispatcher's calls are recorded by m_frame. No event loop
 * runs here, so nothing is delivered until a test calls sendPostedEvents on the main thread. The
 * payload tests watch a shared token to see that a notification's data is released whether it is
 * handled, refused or never delivered.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "model/NotificationIds.h"
#include "runtime/core/app/CNotificationDispatcher.h"
#include "runtime/core/app/CNotificationPoster.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingDispatchFrameHost.h"

namespace {

// One QCoreApplication for the executable's tests, made on the main thread.
class CoreApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override { m_app = std::make_unique<QCoreApplication>(m_argc, m_argv.data()); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    std::string m_name = "test_runtime_core_notify";
    // The pointer aims into m_name, so m_name must be declared first. QCoreApplication keeps
    // references to argc and argv, which is why both are members that outlive m_app.
    std::vector<char*> m_argv{m_name.data(), nullptr};
    std::unique_ptr<QCoreApplication> m_app;
};

// gtest owns the environment.
[[maybe_unused]] ::testing::Environment* const kCoreApplication =
    ::testing::AddGlobalTestEnvironment(new CoreApplicationEnvironment);

// The main-thread object notifications are posted to: it hands them to the
// dispatcher and keeps the ids the dispatcher did not handle.
class CTarget : public QObject {
public:
    explicit CTarget(CNotificationDispatcher& dispatcher) : m_dispatcher(dispatcher) {}

    // Deliver gives two answers: its return value says whether the event was a notification at
    // all, and handled says whether the dispatcher took it. An event of another kind goes on to
    // QObject.
    bool event(QEvent* event) override {
        bool handled = false;
        if (CNotificationPoster::Deliver(event, m_dispatcher, &handled)) {
            if (!handled) {
                m_unhandled.push_back(CNotificationEvent::From(event)->Notification().Id());
            }
            return true;
        }
        return QObject::event(event);
    }

    std::vector<uint32_t> m_unhandled;

private:
    CNotificationDispatcher& m_dispatcher;
};

// A payload that tells when the last copy of it is gone.
struct STokenPayload {
    std::shared_ptr<int> token;
};

class NotificationPosterTest : public ::testing::Test {
protected:
    NotificationPosterTest() { m_frame.AttachTo(m_dispatcher); }

    // Declaration order matters: the dispatcher is built on the frame, the target on the
    // dispatcher and the poster on the target, and destruction runs the other way. AttachTo waits
    // for the constructor body because it needs both finished objects.
    CPositionRuntimeGuard m_globals;
    CRecordingDispatchFrameHost m_frame;
    CNotificationDispatcher m_dispatcher{m_frame};
    std::unique_ptr<CTarget> m_target = std::make_unique<CTarget>(m_dispatcher);
    CNotificationPoster m_poster{*m_target};
};

}  // namespace

TEST_F(NotificationPosterTest, ManyThreadsPostAndTheMainThreadHandlesEachInPostingOrder) {
    constexpr int kThreads = 8;
    constexpr int kPosts = 400;
    CNotificationHost& sink = m_poster;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&sink, t] {
            for (int i = 0; i < kPosts; ++i) {
                // Thread and sequence number share one parameter: thread 3's post 25 is 30025,
                // which the check splits again with / 10000 and % 10000. That holds while kPosts
                // stays at or below 10000.
                sink.PostNotification(NotifyId::PlaySound, t * 10000 + i);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    QCoreApplication::sendPostedEvents(m_target.get());

    const std::vector<std::string> calls = m_frame.Calls();
    ASSERT_EQ(calls.size(), static_cast<size_t>(kThreads * kPosts));
    // Holds the sequence number expected next from each thread. Threads may interleave freely;
    // only the order within one thread is checked.
    std::vector<int> next(kThreads, 0);
    for (const std::string& call : calls) {
        const int value = std::stoi(call.substr(call.find(':') + 1));
        const int t = value / 10000;
        ASSERT_EQ(value % 10000, next[t]) << "thread " << t;
        ++next[t];
    }
}

TEST_F(NotificationPosterTest, UnhandledIdsComeBackToTheTarget) {
    m_poster.PostNotification(NotifyId::EscapeAccelerator, 0);
    m_poster.PostNotification(NotifyId::RefreshPopUps, 0);
    m_poster.PostNotification(33001, 0);
    QCoreApplication::sendPostedEvents(m_target.get());
    // RefreshPopUps is missing from the list because the dispatcher handled it; the other two come
    // back in posting order.
    EXPECT_EQ(m_target->m_unhandled, (std::vector<uint32_t>{NotifyId::EscapeAccelerator, 33001}));
    EXPECT_EQ(m_frame.Calls(), std::vector<std::string>{"OnRefreshPopUps"});

    QEvent other(QEvent::User);
    // Starts as true so that a Deliver that wrote to it for a foreign event would be noticed.
    bool handled = true;
    EXPECT_FALSE(CNotificationPoster::Deliver(&other, m_dispatcher, &handled));
    EXPECT_TRUE(handled);
}

TEST_F(NotificationPosterTest, ThePayloadIsFreedWhenTheNotificationIsDropped) {
    // Queued, then the target goes before the main thread handles it.
    auto token = std::make_shared<int>(1);
    // The weak pointer does not own the token. Since the token is moved into the payload, expiry
    // means that the queued notification has gone.
    std::weak_ptr<int> queued = token;
    m_poster.Post(CNotification(NotifyId::SiteInformationReady, 0, STokenPayload{std::move(token)}));
    EXPECT_FALSE(queued.expired());
    // The poster refers to the target, so it is detached before the target is destroyed.
    // Destroying a QObject also discards the events still queued for it, which frees the payload.
    m_poster.Detach();
    m_target.reset();
    EXPECT_TRUE(queued.expired());

    // Posted after the poster was detached.
    token = std::make_shared<int>(2);
    std::weak_ptr<int> late = token;
    m_poster.Post(CNotification(NotifyId::SiteInformationReady, 0, STokenPayload{std::move(token)}));
    EXPECT_TRUE(late.expired());
}

TEST_F(NotificationPosterTest, ThePayloadIsFreedWhenDroppedAtShutDownOrHandled) {
    auto dropped = std::make_shared<int>(1);
    auto handled = std::make_shared<int>(2);
    std::weak_ptr<int> droppedWeak = dropped;
    std::weak_ptr<int> handledWeak = handled;
    m_poster.Post(CNotification(NotifyId::RemotePositionAssignment, 0, STokenPayload{std::move(handled)}));
    QCoreApplication::sendPostedEvents(m_target.get());
    EXPECT_TRUE(handledWeak.expired());

    // From here on the dispatcher drops what it is given, and the dropped notification must not
    // show up as unhandled either.
    m_dispatcher.SetShutDown();
    m_poster.Post(CNotification(NotifyId::CallNotesReady, 0, STokenPayload{std::move(dropped)}));
    QCoreApplication::sendPostedEvents(m_target.get());
    EXPECT_TRUE(droppedWeak.expired());
    EXPECT_TRUE(m_target->m_unhandled.empty());
    EXPECT_TRUE(m_frame.Calls().empty());
}

TEST_F(NotificationPosterTest, TheTargetMayGoWhileThreadsStillPost) {
    std::atomic<bool> stop{false};
    std::atomic<int> posted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, &stop, &posted] {
            // Counted before the post: a post that gets through before the
            // detach is then always counted by the time the count is read.
            while (!stop.load()) {
                posted.fetch_add(1);
                m_poster.Post(CNotification(NotifyId::PlaySound, 1, STokenPayload{std::make_shared<int>(0)}));
            }
        });
    }
    while (posted.load() < 200) {
        std::this_thread::yield();
    }
    // Each of the four threads can have at most one post counted but not yet made, so with 200
    // counted at least 196 are queued here. That makes the lower bound of one call certain.
    QCoreApplication::sendPostedEvents(m_target.get());
    m_poster.Detach();
    m_target.reset();  // its queued notifications go with it
    const int atDetach = posted.load();
    // Waits for about 200 further posts, so that the threads really do post to a detached poster
    // whose target is gone.
    while (posted.load() < atDetach + 200) {
        std::this_thread::yield();
    }
    stop = true;
    for (std::thread& thread : threads) {
        thread.join();
    }
    // Without a receiver this delivers whatever is still queued for this thread, so an event left
    // over for the destroyed target would come to light here.
    QCoreApplication::sendPostedEvents();
    EXPECT_GE(m_frame.Calls().size(), 1U);
    EXPECT_LE(m_frame.Calls().size(), static_cast<size_t>(atDetach));
}
