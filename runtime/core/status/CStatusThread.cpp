/*
 * Builds the status thread with its packet processor, and turns a constructor's refusal of the
 * services into a log line and a null result.
 */
#include "runtime/core/status/CStatusThread.h"

#include <stdexcept>
#include <string>

#include "platform/Log.h"
#include "runtime/core/status/CStatusProcessHndlr.h"

CStatusThread::CStatusThread(CCICard* device, CStatusServices services)
    : CKelvoThread(device), m_handler(std::make_unique<CStatusProcessHndlr>(this, services)) {
    SetProcessHandler(m_handler.get());
}

// Defaulted here because deleting m_handler needs the complete CStatusProcessHndlr, which the
// header only forward-declares.
CStatusThread::~CStatusThread() = default;

CWorkerPtr<CKelvoThread> MakeStatusThread(CCICard* device, CStatusServices services) {
    try {
        return MakeWorker<CStatusThread>(device, services);
    } catch (const std::invalid_argument& refused) {
        LogLine(std::string("Start-up: ") + refused.what());
        return nullptr;
    }
}
