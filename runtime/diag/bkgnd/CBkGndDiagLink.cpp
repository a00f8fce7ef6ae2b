/*
 * Forwards requests from other threads to the diagnostics thread while one is attached. Some calls
 * act directly on the thread's handler, in the caller's thread and under the link's lock; others
 * are posted as thread messages for the diagnostics thread to take up later. The lock is not
 * recursive, so whatever is reached under it must not call back into the link.
 */
#include "runtime/diag/bkgnd/CBkGndDiagLink.h"

#include "runtime/diag/bkgnd/CBkGndDiagProcessHndlr.h"
#include "runtime/diag/bkgnd/CBkGndDiagThread.h"

// Sets the link in the thread under the same lock, so other callers find the thread only after it
// knows its link. Null just forgets the current thread.
void CBkGndDiagLink::Attach(CBkGndDiagThread* thread) {
    std::lock_guard guard(m_lock);
    m_thread = thread;
    if (thread != nullptr) {
        thread->SetLink(this);
    }
}

void CBkGndDiagLink::Detach(CBkGndDiagThread* thread) {
    std::lock_guard guard(m_lock);
    // The comparison keeps a thread that is going from detaching another one attached since.
    if (m_thread == thread) {
        m_thread = nullptr;
    }
}

bool CBkGndDiagLink::IsAttached() const {
    std::lock_guard guard(m_lock);
    return m_thread != nullptr;
}

void CBkGndDiagLink::SuspendSupervision() {
    std::lock_guard guard(m_lock);
    if (m_thread != nullptr) {
        m_thread->GetHandler().SuspendSupervision();
    }
}

// Posted, unlike SuspendSupervision, which has taken effect when it returns; supervision may
// therefore still be off after this call.
void CBkGndDiagLink::ResumeSupervision() {
    PostThreadMessage(CBkGndDiagThread::kMsgScreensReady);
}

// The card address travels as the message's first parameter.
void CBkGndDiagLink::PostCardReady(uint16_t address) {
    PostThreadMessage(CBkGndDiagThread::kMsgPrinterReset, address);
}

void CBkGndDiagLink::RequestSettingsBroadcast() {
    std::lock_guard guard(m_lock);
    if (m_thread != nullptr) {
        m_thread->RequestSettingsBroadcast();
    }
}

// The sender is called even without a thread, then with null as the thread, and its result is
// returned unchanged.
int CBkGndDiagLink::SendInTurn(CPacketSender& sender, const CCardPacket& packet) {
    std::lock_guard guard(m_lock);
    return sender.Send(packet, m_thread);
}

void CBkGndDiagLink::PrintStatistics() {
    PostThreadMessage(CBkGndDiagThread::kMsgPrintStatistics);
}

void CBkGndDiagLink::ClearStatistics() {
    PostThreadMessage(CBkGndDiagThread::kMsgClearStatistics);
}

// True means the message was handed over, not that it has been handled. Takes the lock itself, so
// the methods built on it must not hold it already.
bool CBkGndDiagLink::PostThreadMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    std::lock_guard guard(m_lock);
    if (m_thread == nullptr) {
        return false;
    }
    m_thread->PostThreadMessage(message, wParam, lParam);
    return true;
}

void CBkGndDiagLink::StartAlarm() {
    std::lock_guard guard(m_lock);
    if (m_thread != nullptr) {
        m_thread->GetHandler().Alarm().Start();
    }
}

void CBkGndDiagLink::StopAlarm() {
    std::lock_guard guard(m_lock);
    if (m_thread != nullptr) {
        m_thread->GetHandler().Alarm().Stop();
    }
}

void CBkGndDiagLink::StopAudioBusTest() {
    std::lock_guard guard(m_lock);
    if (m_thread != nullptr) {
        m_thread->GetHandler().AudioTests().Stop();
    }
}

void CBkGndDiagLink::SetExchangeWindow(QObject* window) {
    std::lock_guard guard(m_lock);
    if (m_thread != nullptr) {
        m_thread->GetHandler().Exchange().SetExchangeWindow(window);
    }
}

// Without a thread the request is dropped, and neither the caller nor the window is told.
void CBkGndDiagLink::StartFileSend(const std::filesystem::path& path, uint16_t destination, QObject* window) {
    std::lock_guard guard(m_lock);
    if (m_thread != nullptr) {
        m_thread->GetHandler().Exchange().StartFileSend(path, destination, window);
    }
}

void CBkGndDiagLink::ResetFileSend() {
    std::lock_guard guard(m_lock);
    if (m_thread != nullptr) {
        m_thread->GetHandler().Exchange().ResetFileSend();
    }
}
