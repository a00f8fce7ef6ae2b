#include "runtime/core/app/NotificationRoutes.h"

#include <array>

#include "model/NotificationIds.h"

namespace {

using P = ENotifyParam;
using R = ENotifyRoute;
constexpr bool kMap = true;
constexpr bool kDispatch = false;

constexpr SNotificationRoute Pass(uint32_t id) {
    return {id, kDispatch, P::None, R::NotHandled, 0, {}};
}
constexpr SNotificationRoute Claim(uint32_t id, bool map) {
    return {id, map, P::None, R::Nothing, 0, {}};
}
constexpr SNotificationRoute Event(uint32_t id, P param, int code) {
    return {id, kDispatch, param, R::Event, code, {}};
}
constexpr SNotificationRoute Notify(uint32_t id, P param, int code) {
    return {id, kDispatch, param, R::Notify, code, {}};
}
constexpr SNotificationRoute Handler(uint32_t id, bool map, P param, std::string_view target) {
    return {id, map, param, R::Handler, 0, target};
}
constexpr SNotificationRoute Callee(uint32_t id, P param, std::string_view target) {
    return {id, kDispatch, param, R::Callee, 0, target};
}

// 0, 1041, 1042, then every id from 32769 to 32941 (the ids that have no
// meaning pass on unhandled).
constexpr std::array kRoutes{
    Handler(0, kDispatch, P::None, "ShowCamDisconnected"),
    Handler(1041, kMap, P::None, "OnScreensReady"),
    Handler(1042, kMap, P::None, "OnPhonePatchRekey"),
    Pass(32769),  // Esc accelerator of the embedded menu
    Pass(32770),
    Pass(32771),
    Handler(32772, kMap, P::None, "OnAlarmButton"),
    Handler(32773, kMap, P::None, "OnDiagnosticsButton"),
    Pass(32774),
    // The caption bar's pane ids are claimed while it exists.
    Claim(32775, kMap),
    Claim(32776, kMap),
    Claim(32777, kMap),
    Claim(32778, kMap),
    Pass(32779),
    Pass(32780),
    Pass(32781),
    Pass(32782),
    Pass(32783),
    Claim(32784, kMap),  // only its user-interface update enables the pane
    // Offered to the registry's timed objects through the command map.
    SNotificationRoute{32785, kMap, P::None, R::Callee, 0, "RouteToTimedObjects"},
    Pass(32786),
    Pass(32787),
    Pass(32788),
    Pass(32789),
    Pass(32790),
    Handler(32791, kMap, P::None, "OnExit"),
    Pass(32792),
    Handler(32793, kMap, P::None, "OnProgramMode"),
    Pass(32794),
    Pass(32795),
    Event(32796, P::CardSubChannel, 14),
    Callee(32797, P::CardSubChannel, "UpdateChannelTransmitState"),
    Event(32798, P::CardIndex, 62),
    Event(32799, P::CardHighWord, 14),
    Pass(32800),
    Handler(32801, kMap, P::None, "OnShowPicMessage"),
    Handler(32802, kMap, P::None, "OnClosePicMessage"),
    Notify(32803, P::HighWord, 8),
    Handler(32804, kDispatch, P::Flag, "UpdateStatusBar"),
    Handler(32805, kDispatch, P::Value, "OnPushToTalk"),
    Claim(32806, kDispatch),
    Claim(32807, kDispatch),
    Notify(32808, P::Flag, 9),
    Handler(32809, kDispatch, P::CardHighWord, "OnManualVolumePot"),
    Handler(32810, kDispatch, P::Flag, "OnPhonePatchVox"),
    Handler(32811, kDispatch, P::Value, "UpdateStatusBar"),
    Notify(32812, P::Value, 71),
    Handler(32813, kDispatch, P::Flag, "OnLeftFootSwitch"),
    Event(32814, P::CardHighWord, 8),
    Claim(32815, kDispatch),
    Claim(32816, kDispatch),
    Event(32817, P::CardIndex, 46),
    Event(32818, P::CardIndex, 50),
    Claim(32819, kDispatch),
    Notify(32820, P::Flag, 68),
    Claim(32821, kDispatch),
    Notify(32822, P::CardIndex, 9),
    Handler(32823, kDispatch, P::CardBytes, "OnSetPatchGroup"),
    Event(32824, P::CardIndex, 62),
    Callee(32825, P::Record, "SetChannelAssignment"),
    Claim(32826, kDispatch),
    Handler(32827, kDispatch, P::CardIndex, "OnTalkDelay"),
    Event(32828, P::CardIndex, 159),
    Event(32829, P::CardIndex, 159),
    Handler(32830, kDispatch, P::CardIndex, "OnCardReady"),
    Handler(32831, kDispatch, P::CardIndex, "OnCardReady"),
    Event(32832, P::CardIndexByte, 159),
    Event(32833, P::CardIndexByte, 159),
    Handler(32834, kDispatch, P::CardIndex, "OnCardReady"),
    Event(32835, P::CardIndex, 160),
    Handler(32836, kDispatch, P::CardHighWord, "OnTransmitIntercomAnother"),
    Pass(32837),
    Handler(32838, kMap, P::None, "OnAlarmBell"),
    Handler(32839, kMap, P::None, "OnAlarmBell"),
    Handler(32840, kMap, P::None, "OnAlarmBell"),
    Handler(32841, kMap, P::None, "OnUpdateBottomStatusBar"),
    Handler(32842, kMap, P::None, "OnEnterDemoMode"),
    Callee(32843, P::Value, "NotifyChannelBusy"),
    Pass(32844),  // Alt+D accelerator
    Pass(32845),
    Pass(32846),
    Handler(32847, kDispatch, P::None, "StopScreenSaver"),
    Handler(32848, kDispatch, P::None, "ResetScreenSaver"),
    Pass(32849),
    Pass(32850),
    Handler(32851, kDispatch, P::ViewHandle, "SetViewFocus"),
    Handler(32852, kDispatch, P::None, "OnSetDateAndTime"),
    Notify(32853, P::Value, 20),
    Event(32854, P::CardHighWord, 14),
    Notify(32855, P::None, 74),
    Notify(32856, P::None, 74),
    Handler(32857, kDispatch, P::None, "OnRecorderCommand"),
    Handler(32858, kDispatch, P::None, "OnRecorderCommand"),
    Handler(32859, kDispatch, P::None, "OnRecorderCommand"),
    Handler(32860, kDispatch, P::None, "OnRecorderCommand"),
    Handler(32861, kDispatch, P::None, "OnRecorderCommand"),
    Handler(32862, kDispatch, P::Value, "OnRecorderCommand"),  // the wave-out whose playback ended
    Handler(32863, kDispatch, P::None, "OnRecorderCommand"),
    Handler(32864, kDispatch, P::None, "OnRecorderCommand"),
    Handler(32865, kDispatch, P::None, "OnRecorderCommand"),
    Handler(32866, kDispatch, P::None, "OnRecorderCommand"),
    Handler(32867, kDispatch, P::None, "OnRecorderCommand"),
    Handler(32868, kDispatch, P::None, "OnRecorderCommand"),
    Handler(32869, kDispatch, P::None, "OnRecorderCommand"),
    Handler(32870, kDispatch, P::None, "OnRecorderCommand"),
    Event(32871, P::CardIndexByte, 159),
    Event(32872, P::CardHighWord, 82),
    Handler(32873, kDispatch, P::None, "OnAniEmerMessageClear"),
    Handler(32874, kDispatch, P::Value, "PlayAlertSound"),
    Event(32875, P::CardIndex, 44),
    Event(32876, P::CardIndex, 8),
    Handler(32877, kDispatch, P::None, "StartInputAlarmTimer"),
    Handler(32878, kDispatch, P::None, "StopInputAlarmTimer"),
    Handler(32879, kMap, P::None, "OnRefreshPopUps"),
    Event(32880, P::VotedMessage, 101),
    Event(32881, P::VotedMessage, 101),
    Notify(32882, P::CardIndexByte, 103),
    Handler(32883, kDispatch, P::LineKeyBytes, "OnPhoneStatus"),
    Handler(32884, kDispatch, P::LineKeyBytes, "OnPhoneStatus"),
    Handler(32885, kDispatch, P::LineKeyBytes, "OnPhoneStatus"),
    Handler(32886, kDispatch, P::LineKeyBytes, "OnPhoneStatus"),
    Handler(32887, kDispatch, P::LineKeyBytes, "OnSetPhoneConferenceMode"),
    Handler(32888, kDispatch, P::None, "OnRestartRequest"),
    Notify(32889, P::None, 51),
    Callee(32890, P::BusyGroup, "NotifyBusyGroup"),
    Notify(32891, P::None, 120),
    Handler(32892, kDispatch, P::CardIndexByte, "OnQplFailure"),
    Notify(32893, P::Value, 121),
    Handler(32894, kMap, P::None, "OnLogin"),
    Handler(32895, kMap, P::None, "OnLogOut"),
    Handler(32896, kDispatch, P::None, "OnServerLinkDown"),
    Handler(32897, kDispatch, P::None, "OnServerLinkUp"),
    Handler(32898, kDispatch, P::None, "OnServerLinkDown"),
    Claim(32899, kDispatch),
    Claim(32900, kDispatch),
    Handler(32901, kDispatch, P::None, "OnFileCopyComplete"),
    Claim(32902, kDispatch),
    Handler(32903, kDispatch, P::None, "OnStatisticsInterval"),
    Handler(32904, kDispatch, P::None, "OnLoggingDiskUpdate"),
    Handler(32905, kDispatch, P::None, "OnSendPositionData"),
    Pass(32906),
    Pass(32907),
    Notify(32908, P::LineKey, 129),
    Handler(32909, kDispatch, P::LineKey, "OnAliDataReceived"),
    Handler(32910, kDispatch, P::LineKey, "OnAbandonedCall"),
    Handler(32911, kDispatch, P::LineKeyBytes, "OnPhoneEventTimeSet"),
    Notify(32912, P::None, 129),
    Handler(32913, kDispatch, P::LineKeyBytes, "OnTddCharReceived"),
    Handler(32914, kDispatch, P::None, "OnTddTextWindow"),
    Handler(32915, kDispatch, P::None, "OnTddTextWindow"),
    Handler(32916, kDispatch, P::PointXY, "OnTddTextWindow"),
    Handler(32917, kDispatch, P::PointXY, "OnTddTextWindow"),
    Handler(32918, kDispatch, P::None, "OnTddTextWindow"),
    Handler(32919, kDispatch, P::None, "OnTddTextWindow"),
    Handler(32920, kDispatch, P::LineKeyBytes, "OnTddModeDetected"),
    Handler(32921, kDispatch, P::LineKey, "OnTddModeSet"),
    Callee(32922, P::CardIndexByte, "SwitchAliController"),
    Callee(32923, P::CardHighWord, "SetAliControllers"),
    Callee(32924, P::Value, "SendAliControllersTo"),
    Callee(32925, P::FourBytes, "UpdateAliLinkErrors"),
    Handler(32926, kDispatch, P::PointXY, "OnScreenSaverInput"),
    Handler(32927, kDispatch, P::None, "OnScreenSaverInput"),
    Handler(32928, kDispatch, P::None, "OnScreenSaverInput"),
    Notify(32929, P::Record, 129),
    Handler(32930, kDispatch, P::CardHighWord, "OnAddServerError"),
    Handler(32931, kDispatch, P::CardHighWord, "OnRemoveServerError"),
    Handler(32932, kDispatch, P::CardIndexByte, "OnRemoveAllCardErrors"),
    Handler(32933, kDispatch, P::None, "OnRequestProgData"),
    Handler(32934, kDispatch, P::None, "OnNetworkDownloadComplete"),
    Handler(32935, kDispatch, P::None, "OnRestartRequest"),
    Handler(32936, kDispatch, P::None, "OnBecameTscp"),
    Handler(32937, kDispatch, P::Value, "OnStartE911Utility"),
    Handler(32938, kDispatch, P::LineKey, "OnE911TestCall"),
    Handler(32939, kDispatch, P::None, "OnUpdateSelectedStatus"),
    Notify(32940, P::Record, 154),
    Notify(32941, P::Record, 156),
};

constexpr size_t kFirstRangeRow = 3;
constexpr uint32_t kFirstRangeId = 32769;
constexpr uint32_t kLastRangeId = 32941;

constexpr bool RangeIsWhole() {
    if (kRoutes.size() != kFirstRangeRow + (kLastRangeId - kFirstRangeId + 1)) {
        return false;
    }
    for (size_t i = kFirstRangeRow; i < kRoutes.size(); ++i) {
        if (kRoutes[i].id != kFirstRangeId + (i - kFirstRangeRow)) {
            return false;
        }
    }
    return true;
}
static_assert(RangeIsWhole(), "the route table holds every id of its range once, in order");

}  // namespace

std::span<const SNotificationRoute> NotificationRoutes() {
    return kRoutes;
}

const SNotificationRoute* FindNotificationRoute(uint32_t id) {
    if (id >= kFirstRangeId && id <= kLastRangeId) {
        return &kRoutes[kFirstRangeRow + (id - kFirstRangeId)];
    }
    for (size_t i = 0; i < kFirstRangeRow; ++i) {
        if (kRoutes[i].id == id) {
            return &kRoutes[i];
        }
    }
    return nullptr;
}

std::string_view NotificationRouteName(uint32_t id) {
    return NotificationName(id);
}
