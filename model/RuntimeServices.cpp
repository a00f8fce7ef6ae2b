/*
 * Keeps three independent global pointers, each set and read atomically, so a worker thread sees
 * either the old or the new pointer and never a torn one. The atomics cover the pointer alone, not
 * the object behind it.
 */
#include "model/RuntimeServices.h"

#include <atomic>

namespace {
std::atomic<CErrorReportHost*> g_errorLog{nullptr};
std::atomic<CNotificationHost*> g_poster{nullptr};
std::atomic<CMacroHandlerBuilder*> g_macroBuilder{nullptr};
}  // namespace

CErrorReportHost* TheErrorReportHost() {
    return g_errorLog.load();
}
CNotificationHost* TheNotificationHost() {
    return g_poster.load();
}
CMacroHandlerBuilder* TheMacroHandlerBuilder() {
    return g_macroBuilder.load();
}
void InstallErrorReportHost(CErrorReportHost* sink) {
    g_errorLog.store(sink);
}
void InstallNotificationHost(CNotificationHost* sink) {
    g_poster.store(sink);
}
void InstallMacroHandlerBuilder(CMacroHandlerBuilder* builder) {
    g_macroBuilder.store(builder);
}
