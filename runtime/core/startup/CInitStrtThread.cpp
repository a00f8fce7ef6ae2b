#include "runtime/core/startup/CInitStrtThread.h"

#include "runtime/core/startup/CInitStrtProcessHndlr.h"

CInitStrtThread::CInitStrtThread(CCICard* device, CInitStrtServices services)
    : CKelvoThread(device), m_handler(std::make_unique<CInitStrtProcessHndlr>(this, std::move(services))) {
    SetProcessHandler(m_handler.get());
}

CInitStrtThread::~CInitStrtThread() = default;

void CInitStrtThread::PrepareStartUp() {}

void CInitStrtThread::MarkAudioDistribution() {}

int CInitStrtThread::Run() {
    return CKelvoThread::Run();
}

int CInitStrtThread::ExitInstance(int exitCode) {
    SetProcessHandler(nullptr);
    m_handler.reset();
    return CKelvoThread::ExitInstance(exitCode);
}

CWorkerPtr<CKelvoThread> MakeInitStrtThread(CCICard* device, CInitStrtServices services) {
    return MakeWorker<CInitStrtThread>(device, std::move(services));
}
