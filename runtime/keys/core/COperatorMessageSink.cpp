#include "runtime/keys/core/COperatorMessageSink.h"

#include <atomic>
#include <string>

#include "platform/Log.h"

namespace {
std::atomic<COperatorMessageSink*> g_sink{nullptr};
}  // namespace

void InstallOperatorMessageSink(COperatorMessageSink* sink) {
    g_sink.store(sink);
}

void ShowOperatorMessage(int code) {
    COperatorMessageSink* sink = g_sink.load();
    if (sink != nullptr) {
        sink->ShowOperatorMessage(code);
    } else {
        LogLine("operator message " + std::to_string(code));
    }
}
