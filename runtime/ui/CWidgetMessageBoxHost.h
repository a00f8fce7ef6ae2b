#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "platform/CMessageBoxHost.h"

// The host the programs install once a QApplication runs: message boxes are
// QMessageBoxes with the system's buttons and answers, and modal dialogs run
// as their callers built them. Texts arrive in Windows-1252.
//
// Made on the main thread, which shows every question. A worker thread's
// question is handed to the main thread's event loop, where its `run` (the
// dialog the caller built for it) or its message box shows, and the worker
// waits for the answer. Once the program goes down (ReleaseWaitingThreads)
// workers wait no more.
class CWidgetMessageBoxHost final : public CMessageBoxHost {
public:
    CWidgetMessageBoxHost();
    ~CWidgetMessageBoxHost() override;
    CWidgetMessageBoxHost(const CWidgetMessageBoxHost&) = delete;
    CWidgetMessageBoxHost& operator=(const CWidgetMessageBoxHost&) = delete;

    int Ask(const CMessageRequest& request, const std::function<int()>& run) override;
    void ReleaseWaitingThreads() override;

    // How many worker threads wait for an answer now.
    size_t WaitingThreads() const;

private:
    struct SShared;
    std::shared_ptr<SShared> m_shared;
};
