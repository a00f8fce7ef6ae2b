/*
 * Passes an operator message code to the installed host, or writes it to the log when neither that
 * host nor a main frame host is installed.
 */
#include "runtime/keys/core/COperatorMessageHost.h"

#include <string>

#include "platform/Log.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/keys/core/CMainFrameHost.h"

void InstallOperatorMessageHost(COperatorMessageHost* sink) {
    ThePositionRuntime().Service<COperatorMessageHost>().Install(sink);
}

void NoteOperatorMessage(int code) {
    COperatorMessageHost* sink = ThePositionRuntime().Service<COperatorMessageHost>().Installed();
    if (sink != nullptr) {
        sink->ShowOperatorMessage(code);
    } else if (ThePositionRuntime().Service<CMainFrameHost>().Installed() == nullptr) {
        // Reached only when both services are missing; with a main frame but no message host the
        // call does nothing.
        LogLine("operator message " + std::to_string(code));
    }
}
