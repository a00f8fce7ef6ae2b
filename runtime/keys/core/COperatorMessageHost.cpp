#include "runtime/keys/core/COperatorMessageHost.h"

#include <atomic>
#include <string>

#include "platform/Log.h"
#include "runtime/keys/core/CMainFrameHost.h"

namespace {
std::atomic<COperatorMessageHost*> g_sink{nullptr};
}  // namespace

void InstallOperatorMessageHost(COperatorMessageHost* sink) {
    g_sink.store(sink);
}

void NoteOperatorMessage(int code) {
    COperatorMessageHost* sink = g_sink.load();
    if (sink != nullptr) {
        sink->ShowOperatorMessage(code);
    } else if (TheMainFrameHost() == nullptr) {
        LogLine("operator message " + std::to_string(code));
    }
}
