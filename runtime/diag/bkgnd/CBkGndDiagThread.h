#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "runtime/core/device/CKelvoThread.h"
#include "runtime/diag/bkgnd/CBkGndDiagServices.h"

class CBkGndDiagLink;
class CBkGndDiagProcessHndlr;

// The background diagnostics thread: every 20 ms one step of its processor
// (CBkGndDiagProcessHndlr), then at most one thread message:
//
//   1038 print the statistics now       1044 a card was taken off line (wParam: card index)
//   1039 clear the statistics periods   1045 a card was put on line (wParam: its address)
//   1040 resume supervision             1046 a printer's PIC is ready (wParam: its address)
//   1047 hold the audio bus test        1048 release it
//
// any other number is taken and ignored. While paused the thread waits 20 ms
// at a time (or until woken) and takes nothing. It owns its processor.
class CBkGndDiagThread : public CKelvoThread {
public:
    static constexpr uint32_t kMsgPrintStatistics = 1038;
    static constexpr uint32_t kMsgClearStatistics = 1039;
    static constexpr uint32_t kMsgScreensReady = 1040;
    static constexpr uint32_t kMsgCardOffLine = 1044;
    static constexpr uint32_t kMsgCardOnLine = 1045;
    static constexpr uint32_t kMsgPrinterReset = 1046;
    static constexpr uint32_t kMsgHoldBusTest = 1047;
    static constexpr uint32_t kMsgReleaseBusTest = 1048;
    static constexpr std::chrono::milliseconds kStepInterval{20};
    // The name the thread gives itself.
    static constexpr const char* kThreadName = "bkgnd-diag";

    explicit CBkGndDiagThread(CCICard* device = nullptr, CBkGndDiagServices services = {});
    ~CBkGndDiagThread() override;

    CBkGndDiagProcessHndlr& GetHandler() const { return *m_handler; }

    // Queues a thread message and wakes the thread; any thread may post.
    void PostThreadMessage(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
    // Takes the oldest thread message and acts on it; false when none waits.
    bool TakeThreadMessage();
    void RequestSettingsBroadcast();

    // The link the program's other threads reach this one through; it is
    // told when the thread goes.
    void SetLink(CBkGndDiagLink* link) { m_link = link; }

protected:
    int Run() override;

private:
    struct Message {
        uint32_t id;
        uintptr_t wParam;
        intptr_t lParam;
    };

    std::unique_ptr<CBkGndDiagProcessHndlr> m_handler;
    std::mutex m_messageLock;
    std::deque<Message> m_messages;
    CBkGndDiagLink* m_link = nullptr;
};

// The background diagnostics thread for the worker threads' factory.
CWorkerPtr<CKelvoThread> MakeBkGndDiagThread(CCICard* device, CBkGndDiagServices services = {},
                                             CBkGndDiagLink* link = nullptr);
