#pragma once

#include <cstdint>

#include "runtime/core/status/CNotification.h"

// What the notification dispatcher calls of the main frame: one operation
// per id (or group of ids) that the main frame handles itself (the key
// layer's channel status and telephone handlers, the server link, the
// operator login and the recorder register with the dispatcher on their
// own: CChannelStatusNotifyHost, CPhoneNotifyHost, CServerLinkNotifyHost,
// CLoginNotifyHost, CRecorderNotifyHost, as does the alarm bell:
// CAlarmBellNotifyHost). Each does
// nothing until the main frame, or the later subsystem behind it, fills it
// in. The parameter is handed on as posted (the id's row of the route table
// says how it is read) unless the operation says otherwise. All calls come
// on the main thread.
class CDispatchFrameHost {
public:
    virtual ~CDispatchFrameHost() = default;

    // --- the main frame's own commands ---------------------------------
    // 0 "CAM Disconnected": tell the operator "CAM disconneced, application
    // will exit!" (the dispatcher then posts the exit command).
    virtual void ShowCamDisconnected() {}
    // 1041: the screens are open and the start-up may go on.
    virtual void OnScreensReady() {}
    // 32773: the caption bar's diagnostics button.
    virtual void OnDiagnosticsButton() {}
    // 32791: exit.
    virtual void OnExit() {}
    // 32793: program mode (switch to the editor).
    virtual void OnProgramMode() {}
    // 32801 / 32802: show / close the "position interface not responding"
    // dialog.
    virtual void OnShowPicMessage() {}
    virtual void OnClosePicMessage() {}
    // 32841: the bottom status bar's texts.
    virtual void OnUpdateBottomStatusBar() {}
    // 32842: the dialog's Demo Mode button.
    virtual void OnEnterDemoMode() {}
    // 32879: hide and show again every pop-up on top.
    virtual void OnRefreshPopUps() {}
    // 32888, 32935: exit and start the program again.
    virtual void OnRestartRequest() {}
    // 32903: the statistics interval dialog.
    virtual void OnStatisticsInterval() {}

    // --- main frame operations the dispatcher uses ---------------------
    // Forwards a pane update to the caption bar when it exists.
    virtual void UpdateStatusBar(uint32_t /*pane*/, int /*count*/, intptr_t /*value*/) {}
    // Timer 4 of the input alarm: started with 5000 ms when the first input
    // alarm comes, stopped when the last one goes.
    virtual void StartInputAlarmTimer() {}
    virtual void StopInputAlarmTimer() {}
    // 32851: raise the view's frame among its siblings, show it and give
    // the view the input focus; nothing when the view is gone.
    virtual void SetViewFocus(void* /*view*/) {}

    // --- date and time, outside utilities ------------------------------
    // 32852: date and time to the recorders and the server.
    virtual void OnSetDateAndTime() {}
    // 32937: start an outside utility (0 to 3).
    virtual void OnStartE911Utility(intptr_t /*param*/) {}

    // --- screen saver ---------------------------------------------------
    // 32847 / 32848: stop the screen saver / restart its idle count.
    virtual void StopScreenSaver() {}
    virtual void ResetScreenSaver() {}
    // 32926-32928: screen saver input (click, move, right click).
    virtual void OnScreenSaverInput(uint32_t /*id*/, intptr_t /*param*/) {}
};
