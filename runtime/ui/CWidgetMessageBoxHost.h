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
// question is handed to the main thread's event loop and the worker waits
// for the answer; a worker cannot build widgets, so the modal dialogs it
// asks for by id are the ones set here with SetDialog. Once the program
// goes down (ReleaseWaitingThreads) workers wait no more.
class CWidgetMessageBoxHost final : public CMessageBoxHost {
public:
    CWidgetMessageBoxHost();
    ~CWidgetMessageBoxHost() override;
    CWidgetMessageBoxHost(const CWidgetMessageBoxHost&) = delete;
    CWidgetMessageBoxHost& operator=(const CWidgetMessageBoxHost&) = delete;

    int Ask(const CMessageRequest& request, const std::function<int()>& run) override;
    void ReleaseWaitingThreads() override;

    // How the main thread runs the modal dialog `dialogId` for a worker
    // thread that asks for it; it takes the place of the worker's own `run`.
    // On the main thread the caller's `run` comes first.
    void SetDialog(int dialogId, std::function<int()> run);

    // How many worker threads wait for an answer now.
    size_t WaitingThreads() const;

private:
    struct SShared;
    std::shared_ptr<SShared> m_shared;
};
