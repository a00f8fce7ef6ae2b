#include "model/RuntimeServices.h"

#include <atomic>

namespace {
std::atomic<CErrorLogSink*> g_errorLog{nullptr};
std::atomic<CNotificationSink*> g_poster{nullptr};
std::atomic<CMacroHandlerBuilder*> g_macroBuilder{nullptr};
}  // namespace

CErrorLogSink* TheErrorLogSink() {
    return g_errorLog.load();
}
CNotificationSink* TheNotificationSink() {
    return g_poster.load();
}
CMacroHandlerBuilder* TheMacroHandlerBuilder() {
    return g_macroBuilder.load();
}
void InstallErrorLogSink(CErrorLogSink* sink) {
    g_errorLog.store(sink);
}
void InstallNotificationSink(CNotificationSink* sink) {
    g_poster.store(sink);
}
void InstallMacroHandlerBuilder(CMacroHandlerBuilder* builder) {
    g_macroBuilder.store(builder);
}
