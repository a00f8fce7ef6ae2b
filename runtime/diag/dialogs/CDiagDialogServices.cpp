/*
 * Gives the dialogs one place to reach the position, the log and the background diagnostics. A
 * null runtime or log falls back to the program's own, while the other accessors fall back to
 * do-nothing members, so callers need no null checks. State, Cards, Send and the state queries all
 * go through Runtime.
 */
#include "runtime/diag/dialogs/CDiagDialogServices.h"

#include <algorithm>
#include <tuple>

#include "model/RuntimeServices.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/bkgnd/CBkGndDiagAccess.h"
#include "runtime/diag/dialogs/CDiagDialogHost.h"
#include "runtime/diag/dialogs/CDiagTestDialogs.h"

CPositionRuntime& CDiagDialogServices::Runtime() const {
    return runtime != nullptr ? *runtime : ThePositionRuntime();
}

CPositionState& CDiagDialogServices::State() const {
    return Runtime().PositionState();
}

CCardTable& CDiagDialogServices::Cards() const {
    return Runtime().CardTable();
}

CErrorLog& CDiagDialogServices::Log() const {
    return errorLog != nullptr ? *errorLog : theErrorLog;
}

CBkGndDiagAccess& CDiagDialogServices::Diagnostics() const {
    return diagnostics != nullptr ? *diagnostics : m_noDiagnostics;
}

CDiagDialogHost& CDiagDialogServices::Host() const {
    return host != nullptr ? *host : m_noHost;
}

CDiagTestDialogs& CDiagDialogServices::Tests() const {
    return tests != nullptr ? *tests : m_noTests;
}

void CDiagDialogServices::PostCommand(uint32_t id) const {
    if (commands != nullptr) {
        commands->PostNotification(id, 0);
    }
}

// The settings are copied whole between the dialogs and the position state, so both arrays must
// have the same size.
static_assert(std::tuple_size_v<CDiagDialogServices::DiagSettings> == CPositionState::kDiagSettingsSize);

// Setting 5 counts from 1, so it lies at bytes 16 to 19 of the 36. The old settings are read
// before they are replaced. A second call before RestoreSettings would return the reduced set, so
// the first result must be kept.
CDiagDialogServices::DiagSettings CDiagDialogServices::StopTestsEverywhere() const {
    // Setting 5, "Alarm Tone", keeps its value.
    constexpr size_t kAlarmToneOffset = 4 * 4;
    const DiagSettings saved = State().GetDiagSettings();
    DiagSettings reduced{};
    std::copy_n(saved.begin() + kAlarmToneOffset, 4, reduced.begin() + kAlarmToneOffset);
    State().SetDiagSettings(reduced);
    // The state is changed first, so that the broadcast is requested with the new settings already
    // in place.
    Diagnostics().RequestSettingsBroadcast();
    return saved;
}

void CDiagDialogServices::RestoreSettings(const DiagSettings& saved) const {
    State().SetDiagSettings(saved);
    Diagnostics().RequestSettingsBroadcast();
}

void CDiagDialogServices::Send(const CCardPacket& packet) const {
    Diagnostics().SendInTurn(Runtime().PacketSender(), packet);
}

bool CDiagDialogServices::IsCam() const {
    return Runtime().LocalCicInfo().IsCam() != 0;
}

bool CDiagDialogServices::IsRunning() const {
    return State().GetState() == PS_RUNNING;
}

bool CDiagDialogServices::IsDemoMode() const {
    return State().GetState() == PS_DEMO_MODE;
}

bool CDiagDialogServices::IsActingScp() const {
    return State().IsControlling();
}
