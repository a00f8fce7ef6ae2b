/*
 * Checks how a notification id and its parameter become calls on the keys, the main frame and the
 * target host. Two tests compare the static route table with lists written out here; the others
 * post notifications to a real dispatcher built over recording hosts and compare the logged text.
 * A table row gives the kind of route, its code or target name and an action, and one test walks
 * the table to see each kind end in the right log. The dispatcher and the global position state
 * keep their values between posts, so the order of posts within a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "model/NotificationIds.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "runtime/core/app/CNotificationDispatcher.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/NotificationRoutes.h"
#include "runtime/core/app/RuntimeGlobals.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/core/cards/CRtTriInfo.h"
#include "runtime/core/threads/CTimedObj.h"
#include "runtime/core/threads/CTimedObjList.h"
#include "tests/runtime_core/CProgramTableTest.h"
#include "tests/support/CRecordingDispatchFrameHost.h"
#include "tests/support/CRecordingKeyHost.h"

namespace {

using Calls = std::vector<std::string>;

// Card indexes in cage 0. A resource key is (sub << 8) | card, so receivers 1 to 3 of the TRI have
// the keys 264, 520 and 776, while the TRC itself has key 5.
constexpr int kTrc = 5;
constexpr int kTri = 8;
constexpr int kQti = 9;

// A notification sink that keeps what was posted.
class CRecordingNotificationHost : public CNotificationHost, public CCallLog {
public:
    // Posted notifications are logged as "id:param" and not dispatched, so a test sees what the
    // dispatcher asked for without its effects: Exit with parameter 0 reads "32791:0".
    void PostNotification(uint32_t id, intptr_t param) override {
        Record(std::to_string(id) + ":" + std::to_string(param));
    }
};

// A timer of the registry that claims the bulletin-expired command.
class CBulletinTimer : public CTimedObj {
public:
    int OnCommand(uint32_t commandId) override {
        m_commands.push_back(commandId);
        return 1;
    }
    std::vector<uint32_t> m_commands;
};

class NotificationDispatcherTest : public CProgramTableTest {
protected:
    // The rack holds one TRC, one TRI and one QTI; another index, such as 42 or 0x33, is an
    // unknown card to the tests below. The cards are added before Build makes the table, and the
    // hosts are connected before the first post.
    void SetUp() override {
        AddCard<CTrcInfo>("Fire", 0, kTrc);
        AddCard<CTriInfo>("Rx", 0, kTri);
        AddCard<CQtiInfo>("Lines", 0, kQti);
        Build();
        m_dispatcher.SetTargets(&m_targets);
        m_frame.AttachTo(m_dispatcher);
    }

    // The first form posts a bare id and value, the second a notification that may carry a record.
    // For an id that needs a record, the first form is claimed but does nothing.
    bool Post(uint32_t id, intptr_t param = 0) { return m_dispatcher.OnCommand(id, param); }
    bool Post(const CNotification& notification) { return m_dispatcher.OnCommand(notification); }
    // Clears the call logs but not the dispatcher's alarm count, the position state or what m_self
    // was sent, so those carry over from one post to the next.
    void ClearLogs() {
        m_keys.Clear();
        m_frame.Clear();
        m_targets.Clear();
    }
    // Everything the dispatcher called, in three logs.
    bool NothingCalled() const {
        return m_keys.Calls().empty() && m_frame.Calls().empty() && m_targets.Calls().empty();
    }

    CRecordingKeyHost m_keys;
    CRecordingDispatchFrameHost m_frame;
    CRecordingDispatchTargetHost m_targets;
    CRecordingNotificationHost m_self;
    // Declared last because its initializer takes the frame and m_self: members are built in order
    // of declaration and destroyed in reverse, so the hosts outlive the dispatcher.
    CNotificationDispatcher m_dispatcher{m_frame, &m_self};
};

// A parameter that meets the id's conditions in the fixture's rack.
intptr_t ParamFor(const SNotificationRoute& route) {
    switch (route.id) {
        case NotifyId::TriFailure:
            return kTri;
        case NotifyId::E911AniReceived:
        case NotifyId::CheckForAliControllerFailure:
            return kQti;  // line 0 of the QTI has key (0 << 8) | 9
        // Ids that take no card get 5 too. For those the table walk just needs some value, since
        // it compares the start of the logged call and not its arguments.
        default:
            return kTrc;
    }
}

// Four ids read a record instead of the parameter. Posted with a bare value they are claimed
// without a call, so the table walk would fail for them unless they got a record here.
CNotification NotificationFor(const SNotificationRoute& route) {
    switch (route.id) {
        case NotifyId::RemotePositionAssignment: {
            SRemoteAssignment record;
            // Byte 4 holds the card, and byte 6 says assign (1) or clear (0). The table names
            // SetChannelAssignment as the target, so the record has to ask for an assignment.
            record.record[4] = kTrc;
            record.record[6] = 1;
            return CNotification(route.id, 0, record);
        }
        case NotifyId::AbandonedCallData:
            return CNotification(route.id, 0, SAbandonedCallData{std::string(4016, '\0')});
        case NotifyId::SiteInformationReady:
        case NotifyId::CallNotesReady:
            return CNotification(route.id, 0, SServerPage{7, "page.htm"});
        default:
            return CNotification(route.id, ParamFor(route));
    }
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Used for notify routes, where the expected call may stand behind others in the log. An empty log
// gives false, so a route that called nothing is caught.
bool AnyStartsWith(const Calls& calls, const std::string& prefix) {
    for (const std::string& call : calls) {
        if (StartsWith(call, prefix)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Expects 0, 1041, 1042 and the 173 ids from 32769 to 32941, 176 rows in all. Comparing whole
// vectors also pins the ascending order and rules out duplicates, so a new row belongs at its id's
// place.
TEST(NotificationRoutesTest, OneRowForEveryIdWithTheRegistryName) {
    std::vector<uint32_t> expected{0, 1041, 1042};
    for (uint32_t id = 32769; id <= 32941; ++id) {
        expected.push_back(id);
    }
    std::vector<uint32_t> ids;
    for (const SNotificationRoute& route : NotificationRoutes()) {
        ids.push_back(route.id);
        // Compares addresses, not contents: the lookup has to return the very row of the table,
        // not a copy or another row with the same id.
        ASSERT_EQ(FindNotificationRoute(route.id), &route);
        // Every named id of the registry is routed, and routed ids without
        // a name are the few the registry leaves unnamed.
        EXPECT_EQ(NotificationRouteName(route.id), NotificationName(route.id));
    }
    EXPECT_EQ(ids, expected);
    // The opposite direction: the loop above starts from the routes, this one from the registry,
    // so a name added there without a row is caught.
    for (const SNotificationIdName& named : kNotificationIds) {
        EXPECT_NE(FindNotificationRoute(named.id), nullptr) << named.id;
    }
    // These ids lie just outside the ranges: 1040 before 1041, 32768 before 32769 and 32942 after
    // 32941. The lookup answers null for them, so a caller has to test the result.
    EXPECT_EQ(FindNotificationRoute(1040), nullptr);
    EXPECT_EQ(FindNotificationRoute(32768), nullptr);
    EXPECT_EQ(FindNotificationRoute(32942), nullptr);
    EXPECT_EQ(NotificationRouteName(32796), "Call Light In");
    EXPECT_EQ(FindNotificationRoute(32880)->param, ENotifyParam::VotedMessage);

    // The ids the main frame's command map handles; every other handled id
    // goes through the dispatch override.
    const std::vector<uint32_t> mapIds{1041,  1042,  32772, 32773, 32775, 32776, 32777, 32778,
                                       32784, 32785, 32791, 32793, 32801, 32802, 32838, 32839,
                                       32840, 32841, 32842, 32879, 32894, 32895};
    std::vector<uint32_t> mapped;
    for (const SNotificationRoute& route : NotificationRoutes()) {
        if (route.map) {
            mapped.push_back(route.id);
        }
    }
    EXPECT_EQ(mapped, mapIds);
}

// Every id the main frame acts on, with where it goes: written out here, so a
// row dropped from the table (passed on unhandled) or sent elsewhere is
// caught. Ids not listed pass on unhandled.
TEST(NotificationRoutesTest, EachHandledIdGoesWhereItShould) {
    // Each text is the kind of route followed by its code or target name; "claimed" means that the
    // id counts as handled though nothing is called. Rows are compared by position, so they must
    // follow the order of the table.
    const std::vector<std::pair<uint32_t, std::string>> expected = {
        {NotifyId::CamDisconnected, "Handler ShowCamDisconnected"},
        {NotifyId::ScreensReady, "Handler OnScreensReady"},
        {NotifyId::PhonePatchRekey, "Handler OnPhonePatchRekey"},
        {NotifyId::IDC_ALARM_BUTTON, "Handler OnAlarmButton"},
        {NotifyId::IDC_ERROR_BUTTON, "Handler OnDiagnosticsButton"},
        {32775, "claimed"},
        {32776, "claimed"},
        {32777, "claimed"},
        {32778, "claimed"},
        {32784, "claimed"},
        {NotifyId::ID_BULT_EXPIRED, "Callee RouteToTimedObjects"},
        {NotifyId::Exit, "Handler OnExit"},
        {NotifyId::ProgramMode, "Handler OnProgramMode"},
        {NotifyId::CallLightIn, "Event 14"},
        {NotifyId::ChannelBusy, "Callee UpdateChannelTransmitState"},
        {NotifyId::VoterInputStatus, "Event 62"},
        {NotifyId::EipToneInProgress, "Event 14"},
        {NotifyId::ID_DISPLAY_PIC_MESAGE, "Handler OnShowPicMessage"},
        {NotifyId::ID_DESTROY_PIC_MESSAGE, "Handler OnClosePicMessage"},
        {NotifyId::LocalRelayInput, "Notify 8"},
        {NotifyId::TelephoneOffHook, "Handler UpdateStatusBar"},
        {NotifyId::PushToTalkDetected, "Handler OnPushToTalk"},
        {32806, "claimed"},
        {32807, "claimed"},
        {NotifyId::HeadsetPluggedIn, "Notify 9"},
        {NotifyId::ManualVolumePotChange, "Handler OnManualVolumePot"},
        {NotifyId::PhonePatchVox, "Handler OnPhonePatchVox"},
        {NotifyId::VuMeterChange, "Handler UpdateStatusBar"},
        {NotifyId::ChannelMessage, "Notify 71"},
        {NotifyId::LeftFootSwitch, "Handler OnLeftFootSwitch"},
        {NotifyId::ExternalInput, "Event 8"},
        {32815, "claimed"},
        {32816, "claimed"},
        {NotifyId::ChangeChannelRepeater, "Event 46"},
        {NotifyId::ChangeChannelSelfRepeat, "Event 50"},
        {32819, "claimed"},
        {NotifyId::DenyAudioDistribution, "Notify 68"},
        {32821, "claimed"},
        {NotifyId::RelayOnOff, "Notify 9"},
        {NotifyId::SetPatchGroup, "Handler OnSetPatchGroup"},
        {NotifyId::ChangeVoterStatus, "Event 62"},
        {NotifyId::RemotePositionAssignment, "Callee SetChannelAssignment"},
        {32826, "claimed"},
        {NotifyId::TalkDelay, "Handler OnTalkDelay"},
        {NotifyId::TrcFailure, "Event 159"},
        {NotifyId::TriFailure, "Event 159"},
        {NotifyId::SwitchToTrcBackup, "Handler OnCardReady"},
        {NotifyId::SwitchToTriBackup, "Handler OnCardReady"},
        {NotifyId::BackupTrcFailure, "Event 159"},
        {NotifyId::BackupTriFailure, "Event 159"},
        {NotifyId::CardReady, "Handler OnCardReady"},
        {NotifyId::CardOffLine, "Event 160"},
        {NotifyId::TransmitIntercomAnother, "Handler OnTransmitIntercomAnother"},
        {NotifyId::ErrorAlarmEnabled, "Handler OnAlarmBell"},
        {NotifyId::BackupCautionAlarmEnabled, "Handler OnAlarmBell"},
        {NotifyId::NoErrorAlarmEnabled, "Handler OnAlarmBell"},
        {NotifyId::UpdateBottomStatusBar, "Handler OnUpdateBottomStatusBar"},
        {NotifyId::ID_ENTER_DEMO_MODE, "Handler OnEnterDemoMode"},
        {NotifyId::EipChannelBusy, "Callee NotifyChannelBusy"},
        {NotifyId::ID_STOP_SCN_SAVER, "Handler StopScreenSaver"},
        {NotifyId::ID_RESET_SCN_SAVER, "Handler ResetScreenSaver"},
        {NotifyId::SetViewFocus, "Handler SetViewFocus"},
        {NotifyId::SetDateAndTime, "Handler OnSetDateAndTime"},
        {NotifyId::ChannelPositionTakeover, "Notify 20"},
        {NotifyId::ChannelTakeoverStateChange, "Event 14"},
        {NotifyId::PhoneDialComplete, "Notify 74"},
        {NotifyId::OkToDial, "Notify 74"},
        {NotifyId::DisplaySelectRecorder, "Handler OnRecorderCommand"},
        {NotifyId::DestroySelectRecorder, "Handler OnRecorderCommand"},
        {NotifyId::DisplayTelRecorder, "Handler OnRecorderCommand"},
        {NotifyId::DestroyTelRecorder, "Handler OnRecorderCommand"},
        {NotifyId::RecordingComplete, "Handler OnRecorderCommand"},
        {NotifyId::PlaybackComplete, "Handler OnRecorderCommand"},
        {NotifyId::StartSelectRecording, "Handler OnRecorderCommand"},
        {NotifyId::StopSelectRecording, "Handler OnRecorderCommand"},
        {NotifyId::StartTelRecording, "Handler OnRecorderCommand"},
        {NotifyId::StopTelRecording, "Handler OnRecorderCommand"},
        {NotifyId::PlayLastSelect, "Handler OnRecorderCommand"},
        {NotifyId::PlayLastTelephone, "Handler OnRecorderCommand"},
        {NotifyId::StopCurrentPlayback, "Handler OnRecorderCommand"},
        {NotifyId::RecordingPlaybackComplete, "Handler OnRecorderCommand"},
        {NotifyId::UpdateChannelStatusIndicators, "Event 159"},
        {NotifyId::AniMessageFromCard, "Event 82"},
        {NotifyId::AniEmerMessageClear, "Handler OnAniEmerMessageClear"},
        {NotifyId::PlaySound, "Handler PlayAlertSound"},
        {NotifyId::ChangeR2Mute, "Event 44"},
        {NotifyId::ExternalInAcknowledge, "Event 8"},
        {NotifyId::StartInputAlarm, "Handler StartInputAlarmTimer"},
        {NotifyId::StopInputAlarm, "Handler StopInputAlarmTimer"},
        {NotifyId::RefreshPopUps, "Handler OnRefreshPopUps"},
        {NotifyId::AniVotedMessage, "Event 101"},
        {NotifyId::AniVotedRemoveMessage, "Event 101"},
        {NotifyId::TrcTelFailure, "Notify 103"},
        {NotifyId::PhoneRingStatus, "Handler OnPhoneStatus"},
        {NotifyId::PhoneLineStatus, "Handler OnPhoneStatus"},
        {NotifyId::PhoneDialingStatus, "Handler OnPhoneStatus"},
        {NotifyId::PhoneFlashStatus, "Handler OnPhoneStatus"},
        {NotifyId::SetPhoneConferenceMode, "Handler OnSetPhoneConferenceMode"},
        {NotifyId::ChangeScreenGroup, "Handler OnRestartRequest"},
        {NotifyId::QelCadMessageReceived, "Notify 51"},
        {NotifyId::XBusyLBusy, "Callee NotifyBusyGroup"},
        {NotifyId::AlertLiveComplete, "Notify 120"},
        {NotifyId::QplFailure, "Handler OnQplFailure"},
        {NotifyId::CallerIdReceived, "Notify 121"},
        {NotifyId::Login, "Handler OnLogin"},
        {NotifyId::LogOut, "Handler OnLogOut"},
        {NotifyId::NoServerLogin, "Handler OnServerLinkDown"},
        {NotifyId::ServerLogin, "Handler OnServerLinkUp"},
        {NotifyId::ServerNotResponding, "Handler OnServerLinkDown"},
        {32899, "claimed"},
        {32900, "claimed"},
        {NotifyId::FileCopyComplete, "Handler OnFileCopyComplete"},
        {NotifyId::FileCopyError, "Handler OnFileCopyError"},
        {NotifyId::StatisticsSetInterval, "Handler OnStatisticsInterval"},
        {NotifyId::LoggingDiskUpdate, "Handler OnLoggingDiskUpdate"},
        {NotifyId::SendPositionData, "Handler OnSendPositionData"},
        {NotifyId::E911AniReceived, "Notify 129"},
        {NotifyId::AliDataReceived, "Handler OnAliDataReceived"},
        {NotifyId::AbandonedCall, "Handler OnAbandonedCall"},
        {NotifyId::PhoneEventTimeSet, "Handler OnPhoneEventTimeSet"},
        {NotifyId::ClearDroppedCall, "Notify 129"},
        {NotifyId::E911TddCharReceived, "Handler OnTddCharReceived"},
        {NotifyId::ProcessKeyboardText, "Handler OnTddTextWindow"},
        {NotifyId::CloseKeyboard, "Handler OnTddTextWindow"},
        {NotifyId::DisplayKeyboard, "Handler OnTddTextWindow"},
        {NotifyId::DisplayKeyEntry, "Handler OnTddTextWindow"},
        {NotifyId::CloseKeyEntry, "Handler OnTddTextWindow"},
        {NotifyId::ProcessKeyEntryText, "Handler OnTddTextWindow"},
        {NotifyId::TddModeDetected, "Handler OnTddModeDetected"},
        {NotifyId::TddModeSet, "Handler OnTddModeSet"},
        {NotifyId::CheckForAliControllerFailure, "Callee SwitchAliController"},
        {NotifyId::SetAliControllerAddresses, "Callee SetAliControllers"},
        {NotifyId::SendAliControllerAddr, "Callee SendAliControllersTo"},
        {NotifyId::AliModemStatus, "Callee UpdateAliLinkErrors"},
        {NotifyId::Click, "Handler OnScreenSaverInput"},
        {NotifyId::Move, "Handler OnScreenSaverInput"},
        {NotifyId::RightClick, "Handler OnScreenSaverInput"},
        {NotifyId::AbandonedCallData, "Notify 129"},
        {NotifyId::AddServerErrorMessage, "Handler OnAddServerError"},
        {NotifyId::RemoveServerErrorMessage, "Handler OnRemoveServerError"},
        {NotifyId::RemoveAllCardErrors, "Handler OnRemoveAllCardErrors"},
        {NotifyId::RequestProgData, "Handler OnRequestProgData"},
        {NotifyId::NetworkDownloadComplete, "Handler OnNetworkDownloadComplete"},
        {NotifyId::NetworkRestartPosition, "Handler OnRestartRequest"},
        {NotifyId::BecameTscp, "Handler OnBecameTscp"},
        {NotifyId::StartE911Utility, "Handler OnStartE911Utility"},
        {NotifyId::E911TestCall, "Handler OnE911TestCall"},
        {NotifyId::UpdateSelectedStatus, "Handler OnUpdateSelectedStatus"},
        {NotifyId::SiteInformationReady, "Notify 154"},
        {NotifyId::CallNotesReady, "Notify 156"},
    };
    std::vector<std::pair<uint32_t, std::string>> routed;
    for (const SNotificationRoute& route : NotificationRoutes()) {
        switch (route.route) {
            case ENotifyRoute::NotHandled:
                break;
            case ENotifyRoute::Nothing:
                routed.emplace_back(route.id, "claimed");
                break;
            case ENotifyRoute::Event:
                routed.emplace_back(route.id, "Event " + std::to_string(route.code));
                break;
            case ENotifyRoute::Notify:
                routed.emplace_back(route.id, "Notify " + std::to_string(route.code));
                break;
            case ENotifyRoute::Handler:
                routed.emplace_back(route.id, "Handler " + std::string(route.target));
                break;
            case ENotifyRoute::Callee:
                routed.emplace_back(route.id, "Callee " + std::string(route.target));
                break;
        }
        if (route.route != ENotifyRoute::NotHandled && route.route != ENotifyRoute::Nothing) {
            EXPECT_NE(route.action, nullptr) << route.id;
        }
    }
    // ASSERT, not EXPECT: the loop below indexes routed by the size of expected and would read
    // past the end if routed were shorter.
    ASSERT_EQ(routed.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(routed[i], expected[i]) << "row " << i;
    }
}

// Walks the table itself, so it checks that the dispatcher obeys each row, while the literal list
// above checks the rows. A row with a wrong code can pass here and fails there.
TEST_F(NotificationDispatcherTest, EveryIdReachesItsRoute) {
    ThePositionState().SetScp();
    CBulletinTimer bulletin;
    // RouteToTimedObjects hands the command to timers rather than to the target host, so a started
    // timer has to be there to receive it.
    bulletin.Start(100.0F, true);
    m_keys.SetCaption(kTrc, "Fire");

    for (const SNotificationRoute& route : NotificationRoutes()) {
        SCOPED_TRACE("id " + std::to_string(route.id));
        ClearLogs();
        bulletin.m_commands.clear();
        const bool handled = Post(NotificationFor(route));
        const Calls keys = m_keys.Calls();
        const Calls frame = m_frame.Calls();
        const Calls targets = m_targets.Calls();
        switch (route.route) {
            case ENotifyRoute::NotHandled:
                EXPECT_FALSE(handled);
                EXPECT_TRUE(NothingCalled());
                break;
            case ENotifyRoute::Nothing:
                EXPECT_TRUE(handled);
                EXPECT_TRUE(NothingCalled());
                break;
            case ENotifyRoute::Event:
                EXPECT_TRUE(handled);
                // The "@" closes the code, so "E8@" cannot match event 82; the ":" does the same
                // for notifies. The empty check comes first because calling front on an empty
                // vector is undefined.
                EXPECT_TRUE(!keys.empty() &&
                            StartsWith(keys.front(), "E" + std::to_string(route.code) + "@"));
                break;
            case ENotifyRoute::Notify:
                EXPECT_TRUE(handled);
                EXPECT_TRUE(AnyStartsWith(keys, "H" + std::to_string(route.code) + ":"));
                break;
            case ENotifyRoute::Handler:
                EXPECT_TRUE(handled);
                EXPECT_TRUE(!frame.empty() && StartsWith(frame.front(), std::string(route.target)));
                break;
            case ENotifyRoute::Callee:
                EXPECT_TRUE(handled);
                // Two callees do not show up in the target log: one reaches the bulletin timer,
                // and the channel transmit update is logged by the keys as T and the parameter,
                // here "T5".
                if (route.target == "RouteToTimedObjects") {
                    EXPECT_EQ(bulletin.m_commands, std::vector<uint32_t>{route.id});
                } else if (route.target == "UpdateChannelTransmitState") {
                    EXPECT_EQ(keys, Calls{"T" + std::to_string(ParamFor(route))});
                } else {
                    EXPECT_TRUE(!targets.empty() && StartsWith(targets.front(), std::string(route.target)));
                }
                break;
        }
    }
    bulletin.Stop();
}

// Parameter decoding and the order of each id's calls.
TEST_F(NotificationDispatcherTest, DecodesParametersAndCallsInOrder) {
    // The three logs are compared separately, so the order of calls is fixed within each log and
    // not between them. An empty list is a claim too: that host must not be called.
    struct Case {
        uint32_t id;
        intptr_t param;
        Calls keys;
        Calls frame;
        Calls targets;
    };
    // The value is 131080, with card 8 in the low word and receiver 2 in the high word. Keys are
    // called with the resource key 0x0208 = 520, while the target host gets the parameter
    // unchanged.
    const intptr_t triSub2 = (2 << 16) | kTri;
    // Key events read as code, "@", key and two values, and notifies as code and two values.
    // Several ids keep a card or resource in the low word and a value in the high word: (9 << 16)
    // | 0x105 gives key 261 and value 9. For 32799 the high word is signed, so 0xFFFF becomes -1,
    // which still counts as a tone that goes on. For 32820 the parameter is inverted: 1 gives 0,
    // and 0 gives 1.
    const Case cases[] = {
        // Call light of TRI receiver 2: resource 2 << 8 + card.
        {32796,
         triSub2,
         {"E14@520:175,0", "H12:520,175"},
         {},
         {"SendChannelRxState:" + std::to_string(triSub2)}},
        {32797, kTrc, {"T5"}, {"OnChannelBusyAudio:5"}, {"SendChannelTxStatus:5"}},
        // Channel resource: the card on a TRC, its first receiver on a TRI.
        {32798, kTri, {"E62@264:0,8"}, {}, {}},
        {32876, kTrc, {"E8@5:2,5"}, {}, {}},
        // A tone that goes on raises event 14 only; one that ended also
        // reaches the frame.
        {32799, (3 << 16) | kTrc, {"E14@5:180,3"}, {}, {}},
        {32799, kTrc, {"E14@5:180,0"}, {"OnEipToneEnded:5"}, {}},
        {32799, static_cast<intptr_t>(0xFFFF0000U | kTrc), {"E14@5:180,-1"}, {}, {}},
        {32803, 4 << 16, {"H8:1,262144"}, {}, {"SendPositionInput:4"}},
        {32804, 1, {}, {"UpdateStatusBar:32777,0,1"}, {}},
        {32804, 0, {"H74:0,7", "H58:0,0"}, {"UpdateStatusBar:32777,0,0"}, {"PhonePatchOnHook"}},
        {32808, 1, {"H9:2,1"}, {}, {}},
        {32811, 170, {}, {"UpdateStatusBar:32811,0,170"}, {}},
        {32814, (0x3C << 16) | kQti, {"E8@9:0,3932169"}, {}, {"SendCardInputState:3932169,60"}},
        {32817, kTri, {"E46@8:0,8"}, {}, {}},
        {32818, kTrc, {"E50@5:0,5"}, {}, {}},
        {32875, kTrc, {"E44@5:0,5"}, {}, {}},
        {32820, 1, {"H68:0,0"}, {}, {}},
        {32820, 0, {"H68:1,0"}, {}, {}},
        {32822, kTrc, {"H9:3,5"}, {}, {"SendCardOutputStates:5"}},
        {32824, kTri, {"E62@264:0,8"}, {}, {}},
        {32824, kTrc, {"E62@5:0,5"}, {}, {}},
        {32828, kTrc, {"E159@5:0,1", "E62@5:2,0"}, {}, {}},
        {32829, kTri, {"E159@264:0,1", "E62@264:2,0", "E159@520:0,1", "E159@776:0,1"}, {}, {}},
        // The failure of the other card type does nothing.
        {32828, kTri, {}, {}, {}},
        {32829, kTrc, {}, {}, {}},
        {32833, kTri, {"E159@264:0,1", "E159@520:0,1", "E159@776:0,1"}, {}, {}},
        {32835, kTrc, {"E160@5:0,1"}, {}, {}},
        {32835, kTri, {"E160@264:0,1", "E160@520:0,1", "E160@776:0,1"}, {}, {}},
        {32835, kQti, {}, {}, {}},
        // The switch-over ids act as "Card Ready" for the same card.
        {32830, (7 << 16) | kTrc, {}, {"OnCardReady:5"}, {}},
        {32831, kTri, {}, {"OnCardReady:8"}, {}},
        {32834, kTrc, {}, {"OnCardReady:5"}, {}},
        {32854, (2 << 16) | kTrc, {"E14@5:168,2"}, {}, {}},
        {32855, 0, {"H74:0,6"}, {}, {}},
        {32856, 0, {"H74:0,5"}, {}, {}},
        {32871,
         kTrc,
         {"E159@5:0,0", "E62@5:1,0", "E159@261:0,0", "E62@261:1,0", "E159@517:0,0", "E62@517:1,0",
          "E159@773:0,0", "E62@773:1,0"},
         {},
         {}},
        {32872, (9 << 16) | 0x105, {"E82@261:0,9", "E84@261:0,9"}, {}, {}},
        // V keeps bit 31 and takes bits 16-30 into bits 0-14.
        {32880, static_cast<intptr_t>(0x80030105U), {"E101@261:0,2147483651"}, {}, {}},
        {32881, static_cast<intptr_t>(0x7FFF0105U), {"E101@261:2,32767"}, {}, {}},
        {32882, 0x1205, {"H103:10,5"}, {"SendLineStatusToServer:5"}, {}},
        {32890, static_cast<intptr_t>(0xC0050123U), {}, {}, {"NotifyBusyGroup:327971,1,1,5"}},
        {32893, 77, {"H121:1,77"}, {}, {}},
        {32908, kQti, {"H129:16,9"}, {}, {}},
        {32908, 0x0109 + 0x0F00, {}, {}, {}},  // no such line
        {32912, 0, {"H129:19,0"}, {}, {}},
        {32923, (0x12 << 16) | 0x34, {}, {}, {"SetAliControllers:18,1179700"}},
        {32925, static_cast<intptr_t>(0x04030201U), {}, {}, {"UpdateAliLinkErrors:4,3,2,1"}},
        {32874, 3, {}, {"PlayAlertSound:3"}, {}},
        {32916, (10 << 16) | 20, {}, {"OnTddTextWindow:32916,655380"}, {}},
        {32838, 0, {}, {"OnAlarmBell:32838"}, {}},
    };
    // More worked values: 0x80030105 keeps bit 31 and moves the 3 down, giving 0x80000003 =
    // 2147483651. 0xC0050123 loses its two top bits, which are passed on as the flags 1 and 1;
    // what remains is 0x50123 = 327971, with 5 in its high word. Both bits are set, so this row
    // cannot show which flag comes first. 0x04030201 goes out byte by byte, highest first.
    for (const Case& c : cases) {
        SCOPED_TRACE("id " + std::to_string(c.id) + " P " + std::to_string(c.param));
        ClearLogs();
        // Posting for a whole card fans out over its resources. A failed TRI raises event 159 on
        // receivers 1 to 3 but event 62 on the first alone, and 32871 walks the TRC keys 5, 261,
        // 517 and 773 in steps of 256.
        EXPECT_TRUE(Post(c.id, c.param));
        EXPECT_EQ(m_keys.Calls(), c.keys);
        EXPECT_EQ(m_frame.Calls(), c.frame);
        EXPECT_EQ(m_targets.Calls(), c.targets);
    }
    // These values are left by the rows above: the last 32804 row carries 0, and the 32808 row
    // carries 1. Adding or moving such rows changes what is expected here.
    EXPECT_EQ(ThePositionState().m_nOffHook.load(), 0);
    EXPECT_EQ(ThePositionState().m_nHeadsetPlugged.load(), 1);
}

TEST_F(NotificationDispatcherTest, AnUnknownCardDoesNothingAtAll) {
    for (uint32_t id : {32796U, 32797U, 32798U, 32814U, 32817U, 32818U, 32822U, 32824U, 32828U, 32829U,
                        32835U, 32875U, 32876U}) {
        SCOPED_TRACE("id " + std::to_string(id));
        ClearLogs();
        // The parameter is 0x0007002A, card 42 with 7 in the high word, and the rack has no such
        // card. The id is still claimed, so a missing card does not turn it into an unhandled
        // message.
        EXPECT_TRUE(Post(id, 0x00070000 | 42));
        EXPECT_TRUE(NothingCalled());
    }
}

TEST_F(NotificationDispatcherTest, FailedCardsRaiseNoFailureOrOffLineEvents) {
    // Standby is what marks the two cards as failed here. The same ids and cards do raise events
    // 159 and 160 in the decoding test, where standby is not set.
    Card<CRtTrcInfo>(kTrc)->SetStandby(1);
    Card<CRtTriInfo>(kTri)->SetStandby(1);
    for (auto [id, card] : {std::pair{32828U, kTrc}, {32829U, kTri}, {32835U, kTrc}, {32835U, kTri}}) {
        ClearLogs();
        EXPECT_TRUE(Post(id, card));
        EXPECT_TRUE(NothingCalled()) << id;
    }
}

TEST_F(NotificationDispatcherTest, StateChangesOfThePositionFollowTheParameter) {
    Post(NotifyId::TelephoneOffHook, 1);
    EXPECT_EQ(ThePositionState().m_nOffHook.load(), 1);
    Post(NotifyId::HeadsetPluggedIn, 1);
    EXPECT_EQ(ThePositionState().m_nHeadsetPlugged.load(), 1);
    // The flag is not a copy of the parameter: 1 sets it and 2 clears it. The 1 is posted first,
    // so the 0 must come from this post.
    Post(NotifyId::HeadsetPluggedIn, 2);
    EXPECT_EQ(ThePositionState().m_nHeadsetPlugged.load(), 0);
}

TEST_F(NotificationDispatcherTest, InputAlarmCountsAndTimer) {
    Post(NotifyId::StartInputAlarm);
    Post(NotifyId::StartInputAlarm);
    Post(NotifyId::StopInputAlarm);
    // Two starts and one stop leave a count of 1. The frame was asked to start the timer once,
    // because a second alarm joins the running timer, which goes on until the count is back to 0.
    EXPECT_EQ(m_dispatcher.InputAlarmCount(), 1);
    EXPECT_TRUE(m_dispatcher.IsInputAlarmTimerRunning());
    EXPECT_EQ(m_frame.Calls(), Calls{"StartInputAlarmTimer"});

    Post(NotifyId::StopInputAlarm);
    EXPECT_EQ(m_dispatcher.InputAlarmCount(), 0);
    EXPECT_FALSE(m_dispatcher.IsInputAlarmTimerRunning());
    // A stop with no alarm pending leaves the count at 0 instead of taking it to -1. The frame is
    // still told to stop its timer, hence the second StopInputAlarmTimer in the log.
    Post(NotifyId::StopInputAlarm);
    EXPECT_EQ(m_dispatcher.InputAlarmCount(), 0);
    EXPECT_EQ(m_frame.Calls(), (Calls{"StartInputAlarmTimer", "StopInputAlarmTimer", "StopInputAlarmTimer"}));

    // A new alarm starts the timer again.
    Post(NotifyId::StartInputAlarm);
    EXPECT_TRUE(m_dispatcher.IsInputAlarmTimerRunning());
    EXPECT_EQ(m_frame.Calls().back(), "StartInputAlarmTimer");
}

TEST_F(NotificationDispatcherTest, ShutDownDropsTheNotificationRangeAndPassesTheRest) {
    m_dispatcher.SetShutDown();
    ASSERT_TRUE(m_dispatcher.IsShutDown());
    for (uint32_t id : {32796U, 32834U, 32877U, 32941U, 33000U}) {
        // 32796 and 33000 are the two ends of the dropped range. 33000 has no row in the table, so
        // it is the range that decides here; true tells the caller that the id is dealt with.
        EXPECT_TRUE(Post(id, kTrc)) << id;
    }
    EXPECT_TRUE(NothingCalled());
    // 32877 is StartInputAlarm, which would raise the count to 1 if it got through.
    EXPECT_EQ(m_dispatcher.InputAlarmCount(), 0);
    // Outside the range the caller's own routing gets it, even for ids the
    // dispatcher would handle.
    for (uint32_t id : {33001U, 32795U, 32791U, 1041U, 0U}) {
        // 33001 and 32795 are one step outside either end. 32791 and 1041 have handlers in normal
        // running, but after shutdown false hands them back, so the caller can still act on Exit.
        EXPECT_FALSE(Post(id, 0)) << id;
    }
    EXPECT_TRUE(NothingCalled());
}

TEST_F(NotificationDispatcherTest, LostCamTellsTheOperatorThenPostsExit) {
    EXPECT_TRUE(Post(NotifyId::CamDisconnected));
    EXPECT_EQ(m_frame.Calls(), Calls{"ShowCamDisconnected"});
    // Exit is posted to the notification host and not run inside this call, so the frame log holds
    // the message to the operator and no OnExit.
    EXPECT_EQ(m_self.Calls(), Calls{"32791:0"});
}

TEST_F(NotificationDispatcherTest, RecordsTravelInThePayload) {
    // The caption comes from the keys: receiver 2 of card 8 has the key 0x0208, and the text set
    // for it must come out with the assignment.
    m_keys.SetCaption(0x0208, "Rx 2");
    SRemoteAssignment assign;
    assign.record[4] = kTri;
    assign.record[5] = 0x20;  // receiver 2 in bits 12-15
    assign.record[6] = 1;
    Post(CNotification(NotifyId::RemotePositionAssignment, 0, assign));
    SRemoteAssignment unknown = assign;
    unknown.record[4] = 0x33;
    Post(CNotification(NotifyId::RemotePositionAssignment, 0, unknown));
    SRemoteAssignment clear = assign;
    clear.record[6] = 0;
    Post(CNotification(NotifyId::RemotePositionAssignment, 0, clear));
    // The resource goes out in the record's form, with the receiver in bits 12-15, and not as a
    // key: 0x2008 = 8200 for receiver 2 of card 8. Card 0x33 is not in the rack, yet its
    // assignment is passed on as 0x2033 = 8243 with an empty caption.
    EXPECT_EQ(m_targets.Calls(), (Calls{"SetChannelAssignment:8200,Rx 2", "SetChannelAssignment:8243,",
                                        "ClearChannelAssignment:8200"}));

    // The page's key and text reach the keys; the text is the source.
    Post(CNotification(NotifyId::CallNotesReady, 0, SServerPage{12, "notes.htm"}));
    EXPECT_EQ(m_keys.Calls(), Calls{"H156:2,12+src"});

    // A record id posted with a bare value and no record does nothing: the
    // value is never taken for an address.
    ClearLogs();
    int stale = 0;
    // These are the four ids that NotificationFor gives a record. The value posted is the address
    // of a live variable, the kind of number that could be mistaken for a pointer to a record;
    // each post is claimed and makes no call.
    for (uint32_t id : {32825U, 32929U, 32940U, 32941U}) {
        EXPECT_TRUE(Post(id, reinterpret_cast<intptr_t>(&stale)));
    }
    EXPECT_TRUE(NothingCalled());
}
