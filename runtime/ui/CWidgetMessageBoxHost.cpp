#include "runtime/ui/CWidgetMessageBoxHost.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include <QObject>
#include <QThread>

#include "platform/CMessageBox.h"
#include "runtime/ui/CMainThreadQueue.h"
#include "widgets/MessageBoxes.h"

namespace {

// What Escape answers: Cancel for a dialog, the most careful button of a
// message box.
int EscapeAnswer(const CMessageRequest& request) {
    return request.dialogId != 0 ? int{IDCANCEL} : CMessageBox::CarefulAnswer(request.buttons);
}

}  // namespace

// What the host shares with the questions on their way to the main thread,
// so that a question still queued there when the host goes finds it alive.
struct CWidgetMessageBoxHost::SShared {
    // One worker's question.
    struct SWait {
        int escape = 0;  // the answer when the program goes down first
        int answer = 0;
        bool answered = false;
    };

    // Goes where it was made, on the main thread, whichever thread lets the
    // last hold go.
    struct SDeleteOnItsThread {
        void operator()(QObject* object) const {
            if (object->thread() == QThread::currentThread()) {
                delete object;
            } else {
                object->deleteLater();
            }
        }
    };

    // Made on the main thread: the questions are queued to it.
    std::unique_ptr<CMainThreadQueue, SDeleteOnItsThread> mainThread{new CMainThreadQueue};
    std::mutex lock;
    std::condition_variable answeredCondition;
    std::vector<std::shared_ptr<SWait>> waiting;
    bool released = false;

    void Answer(SWait& wait, int answer) {
        {
            std::lock_guard guard(lock);
            if (wait.answered) {
                return;
            }
            wait.answer = answer;
            wait.answered = true;
        }
        answeredCondition.notify_all();
    }
};

CWidgetMessageBoxHost::CWidgetMessageBoxHost() : m_shared(std::make_shared<SShared>()) {}

CWidgetMessageBoxHost::~CWidgetMessageBoxHost() {
    ReleaseWaitingThreads();
}

size_t CWidgetMessageBoxHost::WaitingThreads() const {
    std::lock_guard guard(m_shared->lock);
    return m_shared->waiting.size();
}

void CWidgetMessageBoxHost::ReleaseWaitingThreads() {
    std::vector<std::shared_ptr<SShared::SWait>> waiting;
    {
        std::lock_guard guard(m_shared->lock);
        m_shared->released = true;
        waiting.swap(m_shared->waiting);
    }
    for (const std::shared_ptr<SShared::SWait>& wait : waiting) {
        m_shared->Answer(*wait, wait->escape);
    }
}

int CWidgetMessageBoxHost::Ask(const CMessageRequest& request, const std::function<int()>& run) {
    std::shared_ptr<SShared> shared = m_shared;
    if (shared->mainThread->IsMainThread()) {
        return run ? run() : ShowMessageBox(request);
    }

    // A worker thread: the main thread asks, the worker waits.
    auto wait = std::make_shared<SShared::SWait>();
    wait->escape = EscapeAnswer(request);
    {
        std::lock_guard guard(shared->lock);
        if (shared->released) {
            return wait->escape;
        }
        shared->waiting.push_back(wait);
    }
    // The question holds the host's state only weakly: a question the main
    // thread takes after the host went shows nothing.
    shared->mainThread->Post([weakShared = std::weak_ptr<SShared>(shared), wait, request, run] {
        const std::shared_ptr<SShared> host = weakShared.lock();
        if (host == nullptr) {
            return;
        }
        {
            std::lock_guard guard(host->lock);
            if (wait->answered) {
                return;
            }
        }
        host->Answer(*wait, run ? run() : ShowMessageBox(request));
    });

    std::unique_lock guard(shared->lock);
    shared->answeredCondition.wait(guard, [&] { return wait->answered; });
    std::erase(shared->waiting, wait);
    return wait->answer;
}
