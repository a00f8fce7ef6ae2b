/*
 * Keeps the operator message sink in an atomic pointer and falls back to the log when there is
 * neither a sink nor main frame calls.
 */
#include "runtime/keys/core/COperatorMessageSink.h"

#include <atomic>
#include <string>

#include "platform/Log.h"
#include "runtime/keys/core/CMainFrameCalls.h"

namespace {
std::atomic<COperatorMessageSink*> g_sink{nullptr};
}  // namespace

void InstallOperatorMessageSink(COperatorMessageSink* sink) {
    g_sink.store(sink);
}

void NoteOperatorMessage(int code) {
    // Loaded once, so the null test and the call use the same pointer.
    COperatorMessageSink* sink = g_sink.load();
    if (sink != nullptr) {
        sink->ShowOperatorMessage(code);
    } else if (TheMainFrameCalls() == nullptr) {
        LogLine("operator message " + std::to_string(code));
    }
}
