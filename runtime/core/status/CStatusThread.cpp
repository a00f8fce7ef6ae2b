#include "runtime/core/status/CStatusThread.h"

#include "runtime/core/status/CStatusProcessHndlr.h"

CStatusThread::CStatusThread(CCICard* device, CStatusServices services)
    : CKelvoThread(device), m_handler(std::make_unique<CStatusProcessHndlr>(this, services)) {
    SetProcessHandler(m_handler.get());
}

CStatusThread::~CStatusThread() = default;

CWorkerPtr<CKelvoThread> MakeStatusThread(CCICard* device, CStatusServices services) {
    return MakeWorker<CStatusThread>(device, services);
}
