/*
 * Turns the calls made on the dispatcher's hosts into lines of text, so a test can compare them
 * and their order with an expected list. One recorder takes the frame, channel, telephone, server
 * link, login, recorder and alarm bell handlers, the other the CDispatchTargetHost operations;
 * each logs through its own CCallLog base. The overrides do nothing but record, writing their
 * arguments as decimal numbers or plain text. AttachTo hands six of the first recorder's
 * interfaces to a dispatcher.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/core/app/CAlarmBellNotifyHost.h"
#include "runtime/core/app/CChannelStatusNotifyHost.h"
#include "runtime/core/app/CDispatchFrameHost.h"
#include "runtime/core/app/CDispatchTargetHost.h"
#include "runtime/core/app/CLoginNotifyHost.h"
#include "runtime/core/app/CNotificationDispatcher.h"
#include "runtime/core/app/CPhoneNotifyHost.h"
#include "runtime/core/app/CRecorderNotifyHost.h"
#include "runtime/core/app/CServerLinkNotifyHost.h"
#include "tests/support/CCallLog.h"

// Recording stand-ins for the main frame's handlers, the key layer's
// channel status and telephone handlers, the server link, the login and
// the recorder and the alarm bell (in one log) and the dispatcher's
// other callees. Each call is kept as its operation's name, followed by
// ":" and its values where it has any ("OnCardReady:5",
// "UpdateStatusBar:32777,0,1", "SetChannelAssignment:cap").
class CRecordingDispatchFrameHost : public CDispatchFrameHost,
                                    public CChannelStatusNotifyHost,
                                    public CPhoneNotifyHost,
                                    public CServerLinkNotifyHost,
                                    public CLoginNotifyHost,
                                    public CRecorderNotifyHost,
                                    public CAlarmBellNotifyHost,
                                    public CCallLog {
public:
    // Registers the stand-ins for the handlers that register themselves
    // with the dispatcher, which must not outlive this recorder.
    void AttachTo(CNotificationDispatcher& dispatcher) {
        // The interface is named in each call because this object has several bases: the template
        // argument decides under which one it is registered. CDispatchFrameHost is not among them,
        // so AttachTo alone does not connect the frame's handlers.
        dispatcher.Register<CChannelStatusNotifyHost>(this);
        dispatcher.Register<CPhoneNotifyHost>(this);
        dispatcher.Register<CServerLinkNotifyHost>(this);
        dispatcher.Register<CLoginNotifyHost>(this);
        dispatcher.Register<CRecorderNotifyHost>(this);
        dispatcher.Register<CAlarmBellNotifyHost>(this);
    }

    // Calls without values are logged as the bare name, with no colon, through the one-argument
    // Record of CCallLog.
    void ShowCamDisconnected() override { Record("ShowCamDisconnected"); }
    void OnScreensReady() override { Record("OnScreensReady"); }
    void OnPhonePatchRekey() override { Record("OnPhonePatchRekey"); }
    void OnAlarmButton() override { Record("OnAlarmButton"); }
    void OnDiagnosticsButton() override { Record("OnDiagnosticsButton"); }
    void OnExit() override { Record("OnExit"); }
    void OnProgramMode() override { Record("OnProgramMode"); }
    void OnShowPicMessage() override { Record("OnShowPicMessage"); }
    void OnClosePicMessage() override { Record("OnClosePicMessage"); }
    // A name and a number pick the private Record(name, value) below, which adds the colon: id 7
    // becomes "OnAlarmBell:7".
    void OnAlarmBell(uint32_t id) override { Record("OnAlarmBell", id); }
    void OnUpdateBottomStatusBar() override { Record("OnUpdateBottomStatusBar"); }
    void OnEnterDemoMode() override { Record("OnEnterDemoMode"); }
    void OnRefreshPopUps() override { Record("OnRefreshPopUps"); }
    void OnRestartRequest() override { Record("OnRestartRequest"); }
    void OnLogin() override { Record("OnLogin"); }
    void OnLogOut() override { Record("OnLogOut"); }
    void OnStatisticsInterval() override { Record("OnStatisticsInterval"); }
    // The private overloads take at most two numbers, so this joins its three by hand, in
    // parameter order.
    void UpdateStatusBar(uint32_t pane, int count, intptr_t value) override {
        Record("UpdateStatusBar:" + std::to_string(pane) + "," + std::to_string(count) + "," +
               std::to_string(value));
    }
    void StartInputAlarmTimer() override { Record("StartInputAlarmTimer"); }
    void StopInputAlarmTimer() override { Record("StopInputAlarmTimer"); }
    // The view is never dereferenced; its address is logged as a signed decimal number. A null
    // view gives "SetViewFocus:0", and for others a test has to form the expected text from the
    // same pointer.
    void SetViewFocus(void* view) override {
        Record("SetViewFocus", static_cast<intptr_t>(reinterpret_cast<uintptr_t>(view)));
    }
    // The parameter is logged as one signed number, not split into words: 0x20005 becomes
    // "OnChannelBusyAudio:131077".
    void OnChannelBusyAudio(intptr_t p) override { Record("OnChannelBusyAudio", p); }
    void OnEipToneEnded(intptr_t p) override { Record("OnEipToneEnded", p); }
    void OnPushToTalk(intptr_t p) override { Record("OnPushToTalk", p); }
    void OnManualVolumePot(intptr_t p) override { Record("OnManualVolumePot", p); }
    void OnPhonePatchVox(intptr_t p) override { Record("OnPhonePatchVox", p); }
    void OnLeftFootSwitch(intptr_t p) override { Record("OnLeftFootSwitch", p); }
    void OnSetPatchGroup(intptr_t p) override { Record("OnSetPatchGroup", p); }
    void OnTalkDelay(intptr_t p) override { Record("OnTalkDelay", p); }
    // The unsigned 16-bit index widens without a sign, so 0xFFFF is logged as 65535, not -1.
    void OnCardReady(uint16_t cardIndex) override { Record("OnCardReady", cardIndex); }
    void OnTransmitIntercomAnother(intptr_t p) override { Record("OnTransmitIntercomAnother", p); }
    void OnAniEmerMessageClear() override { Record("OnAniEmerMessageClear"); }
    void OnUpdateSelectedStatus() override { Record("OnUpdateSelectedStatus"); }
    // The id comes first and is unsigned, while the value after it is signed: id 3 with p -1 gives
    // "OnPhoneStatus:3,-1".
    void OnPhoneStatus(uint32_t id, intptr_t p) override { Record("OnPhoneStatus", id, p); }
    void OnSetPhoneConferenceMode(intptr_t p) override { Record("OnSetPhoneConferenceMode", p); }
    void OnQplFailure(intptr_t p) override { Record("OnQplFailure", p); }
    void OnAliDataReceived(intptr_t p) override { Record("OnAliDataReceived", p); }
    void OnAbandonedCall(intptr_t p) override { Record("OnAbandonedCall", p); }
    void OnPhoneEventTimeSet(intptr_t p) override { Record("OnPhoneEventTimeSet", p); }
    void OnTddCharReceived(intptr_t p) override { Record("OnTddCharReceived", p); }
    void OnTddTextWindow(uint32_t id, intptr_t p) override { Record("OnTddTextWindow", id, p); }
    void OnTddModeDetected(intptr_t p) override { Record("OnTddModeDetected", p); }
    void OnTddModeSet(intptr_t p) override { Record("OnTddModeSet", p); }
    void OnSetDateAndTime() override { Record("OnSetDateAndTime"); }
    void SendLineStatusToServer(uint16_t lineKey) override { Record("SendLineStatusToServer", lineKey); }
    void OnServerLinkDown() override { Record("OnServerLinkDown"); }
    void OnServerLinkUp() override { Record("OnServerLinkUp"); }
    void OnFileCopyComplete() override { Record("OnFileCopyComplete"); }
    void OnFileCopyError() override { Record("OnFileCopyError"); }
    void OnLoggingDiskUpdate() override { Record("OnLoggingDiskUpdate"); }
    void OnSendPositionData() override { Record("OnSendPositionData"); }
    void OnAddServerError(intptr_t p) override { Record("OnAddServerError", p); }
    void OnRemoveServerError(intptr_t p) override { Record("OnRemoveServerError", p); }
    void OnRemoveAllCardErrors(intptr_t p) override { Record("OnRemoveAllCardErrors", p); }
    void OnRequestProgData() override { Record("OnRequestProgData"); }
    void OnNetworkDownloadComplete() override { Record("OnNetworkDownloadComplete"); }
    void OnBecameTscp() override { Record("OnBecameTscp"); }
    void OnStartE911Utility(intptr_t p) override { Record("OnStartE911Utility", p); }
    void OnE911TestCall(intptr_t p) override { Record("OnE911TestCall", p); }
    void OnRecorderCommand(uint32_t id, intptr_t p) override { Record("OnRecorderCommand", id, p); }
    void PlayAlertSound(int sound) override { Record("PlayAlertSound", sound); }
    void StopScreenSaver() override { Record("StopScreenSaver"); }
    void ResetScreenSaver() override { Record("ResetScreenSaver"); }
    void OnScreenSaverInput(uint32_t id, intptr_t p) override { Record("OnScreenSaverInput", id, p); }

private:
    using CCallLog::Record;
    // Declaring a Record here hides the base's, which is why the using line is needed; with it,
    // the finished single string goes to CCallLog and not back into this function.
    void Record(std::string_view name, intptr_t value) {
        Record(std::string(name) + ":" + std::to_string(value));
    }
    // Taking id as uint32_t keeps large ids positive: 0x80000000 is written as 2147483648.
    void Record(std::string_view name, uint32_t id, intptr_t value) {
        Record(std::string(name) + ":" + std::to_string(id) + "," + std::to_string(value));
    }
};

// Keeps the calls on the dispatch target in a log of its own, so the order between these calls and
// those on CRecordingDispatchFrameHost is not recorded. It has no Record overloads for numbers;
// each method builds its whole text first, with the values in the order of its parameters.
class CRecordingDispatchTargetHost : public CDispatchTargetHost, public CCallLog {
public:
    void SendChannelRxState(intptr_t p) override { Record("SendChannelRxState:" + std::to_string(p)); }
    void SendChannelTxStatus(intptr_t p) override { Record("SendChannelTxStatus:" + std::to_string(p)); }
    void SendPositionInput(int input) override { Record("SendPositionInput:" + std::to_string(input)); }
    void SendCardInputState(intptr_t p, int inputData) override {
        Record("SendCardInputState:" + std::to_string(p) + "," + std::to_string(inputData));
    }
    void SendCardOutputStates(intptr_t p) override { Record("SendCardOutputStates:" + std::to_string(p)); }
    // The text is copied during the call, so the caller's buffer may change afterwards; an empty
    // line leaves just "SendLineRinging:".
    void SendLineRinging(std::string_view line) override { Record("SendLineRinging:" + std::string(line)); }
    // Only the record's channel and the caption are kept, so differences in the rest of the record
    // do not show. The caption goes in unescaped: channel 12 with "Fire,1" gives
    // "SetChannelAssignment:12,Fire,1".
    void SetChannelAssignment(const SRemoteAssignment& record, std::string_view caption) override {
        Record("SetChannelAssignment:" + std::to_string(record.Channel()) + "," + std::string(caption));
    }
    void ClearChannelAssignment(const SRemoteAssignment& record) override {
        Record("ClearChannelAssignment:" + std::to_string(record.Channel()));
    }
    void NotifyChannelBusy(intptr_t p) override { Record("NotifyChannelBusy:" + std::to_string(p)); }
    // Zeros are written out too: (4, 1, 0, 2) gives "NotifyBusyGroup:4,1,0,2".
    void NotifyBusyGroup(uint32_t channel, int kind, int flag, int value) override {
        Record("NotifyBusyGroup:" + std::to_string(channel) + "," + std::to_string(kind) + "," +
               std::to_string(flag) + "," + std::to_string(value));
    }
    void PhonePatchOnHook() override { Record("PhonePatchOnHook"); }
    void SwitchAliController(uint16_t cardIndex) override {
        Record("SwitchAliController:" + std::to_string(cardIndex));
    }
    // The high word comes before p here, the reverse of SendCardInputState, where p leads.
    void SetAliControllers(int highWord, intptr_t p) override {
        Record("SetAliControllers:" + std::to_string(highWord) + "," + std::to_string(p));
    }
    void SendAliControllersTo(intptr_t p) override { Record("SendAliControllersTo:" + std::to_string(p)); }
    // std::to_string takes each byte as an int, so it is written as a number and not as a
    // character: bytes 1, 0, 0, 255 give "UpdateAliLinkErrors:1,0,0,255", b3 first.
    void UpdateAliLinkErrors(uint8_t b3, uint8_t b2, uint8_t b1, uint8_t b0) override {
        Record("UpdateAliLinkErrors:" + std::to_string(b3) + "," + std::to_string(b2) + "," +
               std::to_string(b1) + "," + std::to_string(b0));
    }
};
