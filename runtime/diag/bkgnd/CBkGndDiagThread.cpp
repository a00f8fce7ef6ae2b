/*
 * Runs the supervision on a thread of its own: each round of the loop makes one processor step,
 * waits, then acts on at most one queued message. Posting only queues and wakes, so the handlers
 * run on the thread that takes the message, not on the poster's. The queue is shared under
 * m_messageLock.
 */
#include "runtime/diag/bkgnd/CBkGndDiagThread.h"

#include "platform/ThreadName.h"
#include "runtime/diag/bkgnd/CBkGndDiagLink.h"
#include "runtime/diag/bkgnd/CBkGndDiagProcessHndlr.h"

namespace {

// The processor waits in its owner's idle wait unless told otherwise.
CBkGndDiagServices WithOwnSleep(CBkGndDiagServices services, CKelvoThread& owner,
                                std::function<void(std::chrono::milliseconds)> idle) {
    static_cast<void>(owner);
    if (!services.sleep) {
        services.sleep = std::move(idle);
    }
    return services;
}

}  // namespace

CBkGndDiagThread::CBkGndDiagThread(CCICard* device, CBkGndDiagServices services) : CKelvoThread(device) {
    // The handler keeps a function that captures this thread. That holds because the handler is a
    // member and goes before the thread object does; SetProcessHandler gets only a plain pointer,
    // and m_handler stays the owner.
    m_handler = std::make_unique<CBkGndDiagProcessHndlr>(
        this, WithOwnSleep(std::move(services), *this,
                           [this](std::chrono::milliseconds duration) { IdleFor(duration); }));
    SetProcessHandler(m_handler.get());
}

CBkGndDiagThread::~CBkGndDiagThread() {
    // Done first, while the handler and the queue still exist, so that the link lets go of the
    // thread before its members are destroyed.
    if (m_link != nullptr) {
        m_link->Detach(this);
    }
}

void CBkGndDiagThread::PostThreadMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    {
        std::lock_guard guard(m_messageLock);
        m_messages.push_back({message, wParam, lParam});
    }
    Wake();
}

void CBkGndDiagThread::RequestSettingsBroadcast() {
    m_handler->SettingsBroadcast().Request();
}

bool CBkGndDiagThread::TakeThreadMessage() {
    Message message{};
    {
        std::lock_guard guard(m_messageLock);
        if (m_messages.empty()) {
            return false;
        }
        // The message is copied out and the lock released before it is acted on, so a handler may
        // itself post a message and posters never wait for a handler.
        message = m_messages.front();
        m_messages.pop_front();
    }
    CBkGndDiagProcessHndlr& handler = *m_handler;
    const auto address = static_cast<uint16_t>(message.wParam);
    switch (message.id) {
        case kMsgPrintStatistics:
            handler.Printers().OnPrintStatisticsMessage();
            break;
        case kMsgClearStatistics:
            handler.Printers().OnClearStatisticsMessage();
            break;
        case kMsgScreensReady:
            handler.ResumeSupervision();
            break;
        case kMsgCardOffLine:
            handler.CardPoll().ReportCardFailureAt(address);
            break;
        case kMsgCardOnLine:
            handler.CardPoll().OnCardNeedsLogon(address);
            break;
        case kMsgPrinterReset:
            handler.Printers().ResetPrinter(address);
            break;
        case kMsgHoldBusTest:
            handler.AudioTests().Hold();
            break;
        case kMsgReleaseBusTest:
            handler.AudioTests().Release();
            break;
        default:
            break;
    }
    return true;
}

int CBkGndDiagThread::Run() {
    // Named for whoever measures the supervision's share of the processor.
    NameCallingThread(kThreadName);
    while (m_nStopFlag.load() == 0) {
        WaitWhileSuspended();
        // Asked again because the stop may have come while the thread was suspended; no further
        // step is run then.
        if (m_nStopFlag.load() != 0) {
            break;
        }
        // Paused, the thread waits rather than spins.
        if (m_nPauseFlag.load() != 0) {
            IdleFor(kStepInterval);
            continue;
        }
        m_handler->ProcessStep();
        IdleFor(kStepInterval);
        // One message a round: three posted together are spread over three steps.
        TakeThreadMessage();
    }
    return 0;
}

CWorkerPtr<CKelvoThread> MakeBkGndDiagThread(CCICard* device, CBkGndDiagServices services,
                                             CBkGndDiagLink* link) {
    auto thread = MakeWorker<CBkGndDiagThread>(device, std::move(services));
    // The link is attached while `thread` still holds the object, since release() empties it.
    if (link != nullptr) {
        link->Attach(thread.get());
    }
    return CWorkerPtr<CKelvoThread>(thread.release());
}
