#pragma once

#include <cstdint>
#include <mutex>

#include "runtime/core/app/CAlarmBell.h"
#include "runtime/core/app/StartUpServices.h"
#include "runtime/core/threads/CBackgroundDiagnostics.h"
#include "runtime/diag/bkgnd/CBkGndDiagAccess.h"

class CBkGndDiagThread;

// How the rest of the program reaches the background diagnostics thread,
// which is made after the start-up thread and stopped before it: the
// start-up's suspend, resume, card-ready and settings requests, the main
// frame's thread messages, the alarm and the bus test. Without a thread
// (not yet made, already gone) every call does nothing.
//
// Threading: any thread may call; each call holds the link's lock while it
// reaches the thread, and the thread's destructor detaches under the same
// lock, so no call reaches a thread that is going.
class CBkGndDiagLink : public CBackgroundDiagnostics,
                       public CStartUpDiagnostics,
                       public CAlarmToneHost,
                       public CBkGndDiagAccess {
public:
    void Attach(CBkGndDiagThread* thread);
    // Forgets the thread when it is the one attached.
    void Detach(CBkGndDiagThread* thread);
    bool IsAttached() const;

    // CBackgroundDiagnostics and CStartUpDiagnostics. ResumeSupervision of
    // the start-up diagnostics posts thread message 1040; the start-up's
    // resume is the same.
    void SuspendSupervision() override;
    void ResumeSupervision() override;
    void PostCardReady(uint16_t address) override;
    void RequestSettingsBroadcast() override;
    // The statistics keys: thread messages 1038 and 1039.
    void PrintStatistics() override;
    void ClearStatistics() override;

    // The alarm button silences the alarm.
    void StopAlarmTone() override { StopAlarm(); }

    // A thread message (1038 to 1048) to the thread; false without one.
    bool PostThreadMessage(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) override;
    void StartAlarm();
    void StopAlarm();
    void StopAudioBusTest() override;
    // Queued for the thread's transmit queue while a thread is attached.
    int SendInTurn(CPacketSender& sender, const CCardPacket& packet) override;

    // The programming file exchange of the diagnostics dialogs.
    void SetExchangeWindow(QObject* window) override;
    void StartFileSend(const std::filesystem::path& path, uint16_t destination, QObject* window) override;
    void ResetFileSend() override;

private:
    mutable std::mutex m_lock;
    CBkGndDiagThread* m_thread = nullptr;
};
