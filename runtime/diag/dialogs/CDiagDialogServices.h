#pragma once

#include <array>
#include <cstdint>

#include "runtime/diag/bkgnd/CBkGndDiagAccess.h"
#include "runtime/diag/dialogs/CDiagDialogHost.h"
#include "runtime/diag/dialogs/CDiagTestDialogs.h"

class CCardPacket;
class CCardTable;
class CErrorLog;
class CNotificationHost;
class CPositionRuntime;
class CPositionState;

// What every diagnostics dialog works with: the running position (card
// table, position state, local interface card, packet sender), the error
// log, the background diagnostics, the program's operator dialogs, the card
// test dialogs and where the main window's commands are posted. A missing
// collaborator stands for one that does nothing.
struct CDiagDialogServices {
    CPositionRuntime* runtime = nullptr;
    CErrorLog* errorLog = nullptr;
    CBkGndDiagAccess* diagnostics = nullptr;
    CDiagDialogHost* host = nullptr;
    CDiagTestDialogs* tests = nullptr;
    CNotificationHost* commands = nullptr;

    // The program's runtime and error log unless others were given.
    CPositionRuntime& Runtime() const;
    CPositionState& State() const;
    CCardTable& Cards() const;
    CErrorLog& Log() const;
    CBkGndDiagAccess& Diagnostics() const;
    CDiagDialogHost& Host() const;
    CDiagTestDialogs& Tests() const;

    // Posts a command to the main window; nothing without a sink.
    void PostCommand(uint32_t id) const;
    // The nine diagnostic settings of the position, 32 bits each.
    using DiagSettings = std::array<uint8_t, 36>;
    // Stops the card tests of every position while this one loads or sends
    // something: the settings all 0 but the alarm tone (setting 5), which
    // keeps its value, and sent to every position. Returns the settings as
    // they were, for RestoreSettings.
    DiagSettings StopTestsEverywhere() const;
    // Puts the settings back and sends them to every position.
    void RestoreSettings(const DiagSettings& saved) const;
    // Sends through the position's packet sender, in the background
    // diagnostics' queue: a card reset, then the settings put back, reach
    // the cards in that order.
    void Send(const CCardPacket& packet) const;
    // The card device is the USB audio module.
    bool IsCam() const;
    // The position state is Running (10) or Demo Mode (9).
    bool IsRunning() const;
    bool IsDemoMode() const;
    // This position acts as the SCP: SCP with the role taken, or temporary SCP.
    bool IsActingScp() const;

private:
    // What a missing collaborator stands for.
    mutable CNullBkGndDiagAccess m_noDiagnostics;
    mutable CDiagDialogHost m_noHost;
    mutable CDiagTestDialogs m_noTests;
};
