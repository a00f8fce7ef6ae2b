#pragma once

#include <filesystem>
#include <functional>

class CBackgroundDiagnostics;
class CCardTable;
class CErrorReportHost;
class CInitStatusDisplay;
class CNotificationHost;
class CPositionStores;
class CRtLocalCicInfo;
class CStartUpTiming;
class CStatisticsStore;

// The collaborators of the start-up handler. The position state is
// required: without it the handler is not made (a wiring fault shows at
// once instead of starting a position nobody else sees). Any other null
// member stands for the program's installed one where there is one (error
// log, notification sink, card table, local CIC definition), else for a
// handler's own: the real clock's waits, no status window, an in-memory
// statistics store, no background diagnostics. Tests pass fakes. Nothing
// here is owned.
struct CInitStrtServices {
    // The "Computer interface not responding" dialog.
    static constexpr int kCicNotRespondingDialog = 138;

    CErrorReportHost* errorLog = nullptr;
    CNotificationHost* notifications = nullptr;
    CStartUpTiming* timing = nullptr;
    CInitStatusDisplay* display = nullptr;
    CStatisticsStore* statistics = nullptr;
    CBackgroundDiagnostics* diagnostics = nullptr;
    CCardTable* cardTable = nullptr;
    CPositionStores* positionState = nullptr;
    CRtLocalCicInfo* localCic = nullptr;
    // Shows the "Computer interface not responding" dialog (138) and returns
    // its answer (IDOK Demo Mode, IDCANCEL Exit, 1002 Diagnostics). It is
    // run through the message-box host, which may answer by itself; empty:
    // only the host answers.
    std::function<int()> runCicNotRespondingDialog;
    // "lassign.set" in the current group's folder, which the controlling
    // position loads as it completes its local set-up; empty: none is loaded.
    std::filesystem::path lineAssignmentsFile;
};
