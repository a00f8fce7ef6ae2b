#include "runtime/ui/CMainThreadQueue.h"

#include <utility>

#include <QMetaObject>
#include <QThread>

bool CMainThreadQueue::IsMainThread() const {
    return QThread::currentThread() == thread();
}

void CMainThreadQueue::Post(std::function<void()> call) {
    bool wake = false;
    {
        std::lock_guard guard(m_lock);
        wake = m_calls.empty();
        m_calls.push_back(std::move(call));
    }
    if (IsMainThread()) {
        RunWaiting();
    } else if (wake) {
        // One wake-up for what gathers until the main thread takes it; the
        // call carries no data of its own past Qt's locks.
        QMetaObject::invokeMethod(this, "RunWaiting", Qt::QueuedConnection);
    }
}

void CMainThreadQueue::RunWaiting() {
    for (;;) {
        std::function<void()> call;
        {
            std::lock_guard guard(m_lock);
            if (m_calls.empty()) {
                return;
            }
            call = std::move(m_calls.front());
            m_calls.pop_front();
        }
        call();
    }
}
