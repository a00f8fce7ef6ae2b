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
    explicit CStatusThread(CCICard* device = nullptr, CStatusServices services = {});
    ~CStatusThread() override;

    CStatusProcessHndlr& GetHandler() const { return *m_handler; }

private:
    std::unique_ptr<CStatusProcessHndlr> m_handler;
};

// The status thread for the worker threads' factory.
CWorkerPtr<CKelvoThread> MakeStatusThread(CCICard* device, CStatusServices services = {});
