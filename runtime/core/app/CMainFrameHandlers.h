#pragma once

#include <cstdint>

#include "runtime/core/app/CNotification.h"

// What the notification dispatcher calls of the main frame: one operation
// per id (or group of ids) that the main frame handles itself. Each does
// nothing until the main frame, or the later subsystem behind it, fills it
// in. The parameter is handed on as posted (the id's row of the route table
// says how it is read) unless the operation says otherwise. All calls come
// on the main thread.
class CMainFrameHandlers {
public:
    virtual ~CMainFrameHandlers() = default;

    // --- the main frame's own commands ---------------------------------
    // 0 "CAM Disconnected": tell the operator "CAM disconneced, application
    // will exit!" (the dispatcher then posts the exit command).
    virtual void ShowCamDisconnected() {}
    // 1041: the screens are open and the start-up may go on.
    virtual void OnScreensReady() {}
    // 1042: the phone patch handler's patch setup goes to its TRC card again.
    virtual void OnPhonePatchRekey() {}
    // 32772: the caption bar's alarm bell button.
    virtual void OnAlarmButton() {}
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
    // 32838 "Error Alarm Enabled", 32839 "Backup Caution Alarm Enabled",
    // 32840 "No Error Alarm Enabled": the alarm bell (id tells which).
    virtual void OnAlarmBell(uint32_t /*id*/) {}
    // 32841: the bottom status bar's texts.
    virtual void OnUpdateBottomStatusBar() {}
    // 32842: the dialog's Demo Mode button.
    virtual void OnEnterDemoMode() {}
    // 32879: hide and show again every pop-up on top.
    virtual void OnRefreshPopUps() {}
    // 32888, 32935: exit and start the program again.
    virtual void OnRestartRequest() {}
    // 32894 / 32895: operator login / log-out.
    virtual void OnLogin() {}
    virtual void OnLogOut() {}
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

    // --- channel, card and position status ----------------------------
    // 32797: the busy-audio rule; the handler checks that the own
    // position's settings ask for it.
    virtual void OnChannelBusyAudio(intptr_t /*param*/) {}
    // 32799 with high word 0: the tone on the card at the low word ended.
    virtual void OnEipToneEnded(intptr_t /*param*/) {}
    // 32805: push-to-talk pressed (non-zero) or released (0).
    virtual void OnPushToTalk(intptr_t /*param*/) {}
    // 32809: a manual volume pot moved.
    virtual void OnManualVolumePot(intptr_t /*param*/) {}
    // 32810: phone patch vox on / off.
    virtual void OnPhonePatchVox(intptr_t /*param*/) {}
    // 32813: left foot switch pressed / released.
    virtual void OnLeftFootSwitch(intptr_t /*param*/) {}
    // 32823: a patch group of a card line or sub-channel.
    virtual void OnSetPatchGroup(intptr_t /*param*/) {}
    // 32827: talk delay of the card at the low word.
    virtual void OnTalkDelay(intptr_t /*param*/) {}
    // 32834 (and 32830, 32831): the card at the card index is ready.
    virtual void OnCardReady(uint16_t /*cardIndex*/) {}
    // 32836: intercom from another position.
    virtual void OnTransmitIntercomAnother(intptr_t /*param*/) {}
    // 32873: an emergency ANI message was cleared.
    virtual void OnAniEmerMessageClear() {}
    // 32939: the selected channels' status.
    virtual void OnUpdateSelectedStatus() {}

    // --- telephone, E911 and TDD ---------------------------------------
    // 32883-32886: ring, line, dialing and flash status of a line.
    virtual void OnPhoneStatus(uint32_t /*id*/, intptr_t /*param*/) {}
    // 32887: conference mode.
    virtual void OnSetPhoneConferenceMode(intptr_t /*param*/) {}
    // 32892: a QPL card failed.
    virtual void OnQplFailure(intptr_t /*param*/) {}
    // 32909: ALI data of a line (or -1: a data request).
    virtual void OnAliDataReceived(intptr_t /*param*/) {}
    // 32910: a call was abandoned.
    virtual void OnAbandonedCall(intptr_t /*param*/) {}
    // 32911: a line's event time.
    virtual void OnPhoneEventTimeSet(intptr_t /*param*/) {}
    // 32913: a TDD character arrived.
    virtual void OnTddCharReceived(intptr_t /*param*/) {}
    // 32914-32919: the TDD keyboard and key entry windows.
    virtual void OnTddTextWindow(uint32_t /*id*/, intptr_t /*param*/) {}
    // 32920 / 32921: TDD mode detected / set.
    virtual void OnTddModeDetected(intptr_t /*param*/) {}
    virtual void OnTddModeSet(intptr_t /*param*/) {}

    // --- network server link, uploads, outside utilities ---------------
    // 32852: date and time to the recorders and the server.
    virtual void OnSetDateAndTime() {}
    // 32882: the line of the card sends its state to the server.
    virtual void SendLineStatusToServer(uint16_t /*lineKey*/) {}
    // 32896, 32898: the server link is down; 32897: it is up.
    virtual void OnServerLinkDown() {}
    virtual void OnServerLinkUp() {}
    // 32901: the next upload step.
    virtual void OnFileCopyComplete() {}
    // 32904, 32905: the server's logging disk; position data to the server.
    virtual void OnLoggingDiskUpdate() {}
    virtual void OnSendPositionData() {}
    // 32930-32932: server error messages.
    virtual void OnAddServerError(intptr_t /*param*/) {}
    virtual void OnRemoveServerError(intptr_t /*param*/) {}
    virtual void OnRemoveAllCardErrors(intptr_t /*param*/) {}
    // 32933, 32934, 32936: programming data request, download complete,
    // this position became the temporary SCP.
    virtual void OnRequestProgData() {}
    virtual void OnNetworkDownloadComplete() {}
    virtual void OnBecameTscp() {}
    // 32937: start an outside utility (0 to 3); 32938: an E911 test call.
    virtual void OnStartE911Utility(intptr_t /*param*/) {}
    virtual void OnE911TestCall(intptr_t /*param*/) {}

    // --- alert sounds, recorder, screen saver --------------------------
    // 32857-32870: the internal recorder's commands.
    virtual void OnRecorderCommand(uint32_t /*id*/, intptr_t /*param*/) {}
    // 32874: play an alert sound.
    virtual void PlayAlertSound(int /*sound*/) {}
    // 32847 / 32848: stop the screen saver / restart its idle count.
    virtual void StopScreenSaver() {}
    virtual void ResetScreenSaver() {}
    // 32926-32928: screen saver input (click, move, right click).
    virtual void OnScreenSaverInput(uint32_t /*id*/, intptr_t /*param*/) {}
};
