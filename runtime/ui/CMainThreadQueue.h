#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include <QObject>

// Runs calls made on any thread on the thread that made the queue (the main
// thread), in the order made. A call from another thread is kept under a
// lock of the queue's own and the main thread's event loop is woken to take
// it, so everything the calling thread wrote before the call is seen by the
// call (also by the thread sanitizer, which does not see into Qt's own
// locks). A call made on the main thread runs at once, after any waiting.
// Calls still waiting when the queue goes are dropped unrun.
class CMainThreadQueue final : public QObject {
    Q_OBJECT

public:
    CMainThreadQueue() = default;

    void Post(std::function<void()> call);
    // Whether the calling thread is the one the calls run on.
    bool IsMainThread() const;

private:
    Q_INVOKABLE void RunWaiting();

    std::mutex m_lock;
    std::deque<std::function<void()>> m_calls;
};
