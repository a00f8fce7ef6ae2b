#pragma once

#include <memory>

#include "runtime/core/device/CKelvoThread.h"
#include "runtime/core/status/CStatusServices.h"

class CStatusProcessHndlr;

// The status thread: decodes the status packets the receive thread routes
// to it (CStatusProcessHndlr) into card and line updates and notifications
// to the main frame. It is created suspended and resumed by every packet
// posted to it. It owns its processor.
class CStatusThread : public CKelvoThread {
public:
    // The services must name the position state (std::invalid_argument
    // otherwise).
    CStatusThread(CCICard* device, CStatusServices services);
    ~CStatusThread() override;

    CStatusProcessHndlr& GetHandler() const { return *m_handler; }

private:
    std::unique_ptr<CStatusProcessHndlr> m_handler;
};

// The status thread for the worker threads' factory; none, with a log line
// saying why, when the services name no position state (the worker threads
// then do not start).
CWorkerPtr<CKelvoThread> MakeStatusThread(CCICard* device, CStatusServices services);
