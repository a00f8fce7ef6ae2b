#include "runtime/core/app/CNotificationDispatcher.h"

#include <optional>
#include <string>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "runtime/core/app/CKeyHandlerServices.h"
#include "runtime/core/app/CMainFrameHandlers.h"
#include "runtime/core/app/CNotificationTargets.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/NotificationRoutes.h"
#include "runtime/core/cards/CAssignmentMap.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/ChannelStatus.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/threads/CTimedObjList.h"

namespace {

// The parameter is a 32-bit value wherever it is read by its parts.
uint32_t Bits(intptr_t param) {
    return static_cast<uint32_t>(param);
}
uint16_t LowWord(intptr_t param) {
    return static_cast<uint16_t>(Bits(param) & 0xFFFF);
}
uint16_t HighWord(intptr_t param) {
    return static_cast<uint16_t>(Bits(param) >> 16);
}
// The high word as a signed value (the parameter shifted right arithmetically).
int SignedHighWord(intptr_t param) {
    return static_cast<int16_t>(HighWord(param));
}
uint8_t Byte(intptr_t param, int n) {
    return static_cast<uint8_t>(Bits(param) >> (8 * n));
}
uint16_t SubResource(int sub, uint8_t cardIndex) {
    return static_cast<uint16_t>((sub << 8) + cardIndex);
}

// The runtime card at the card index in the low word; null when none.
CCardDef* CardAt(intptr_t param) {
    return TheCardTable().GetCard(LowWord(param) & 0x0FFF);
}

bool IsType(const CCardDef* card, std::initializer_list<int> types) {
    if (card == nullptr) {
        return false;
    }
    for (int type : types) {
        if (card->GetCardType() == type) {
            return true;
        }
    }
    return false;
}

// The resource under which a card's channel events go: its first receiver
// on a TRI, the card itself on the others.
uint16_t ChannelResource(const CCardDef& card) {
    return CardSubAddress(card.m_card, card.GetCardType() == kCardTypeTri ? 1 : 0);
}

// V of the voted ANI messages: bit 31 of P kept, bits 16-30 of P in bits 0-14.
intptr_t VotedValue(intptr_t param) {
    return static_cast<intptr_t>((Bits(param) & 0x80000000U) | ((Bits(param) >> 16) & 0x7FFF));
}

void Event(uint32_t resource, int event, intptr_t first, intptr_t second) {
    NotifyByResource(resource, event, first, second, nullptr);
}
void Notify(int type, intptr_t first, intptr_t second, const void* source = nullptr) {
    NotifyHandlers(type, first, second, source);
}

}  // namespace

CNotificationDispatcher::CNotificationDispatcher(CMainFrameHandlers& handlers, CNotificationSink* self)
    : m_handlers(handlers), m_self(self) {}

void CNotificationDispatcher::SetTargets(CNotificationTargets* targets) {
    m_targets = targets;
}

CNotificationTargets& CNotificationDispatcher::Targets() {
    static CNotificationTargets none;
    return m_targets != nullptr ? *m_targets : none;
}

bool CNotificationDispatcher::OnCommand(const CNotification& notification) {
    const uint32_t id = notification.Id();
    if (m_shutDown) {
        return id >= NotifyId::kFirstDroppedAtShutdown && id <= NotifyId::kLastDroppedAtShutdown;
    }
    const SNotificationRoute* route = FindNotificationRoute(id);
    if (route == nullptr || route->route == ENotifyRoute::NotHandled) {
        return false;
    }
    Dispatch(notification);
    return true;
}

void CNotificationDispatcher::Dispatch(const CNotification& notification) {
    const uint32_t id = notification.Id();
    const intptr_t p = notification.Param();
    CMainFrameHandlers& frame = m_handlers;
    switch (id) {
        case NotifyId::CamDisconnected: {
            frame.ShowCamDisconnected();
            CNotificationSink* self = m_self != nullptr ? m_self : TheNotificationSink();
            if (self != nullptr) {
                self->PostNotification(NotifyId::Exit, 0);
            } else {
                frame.OnExit();
            }
            break;
        }
        case NotifyId::ScreensReady:
            frame.OnScreensReady();
            break;
        case NotifyId::PhonePatchRekey:
            frame.OnPhonePatchRekey();
            break;
        case NotifyId::IDC_ALARM_BUTTON:
            frame.OnAlarmButton();
            break;
        case NotifyId::IDC_ERROR_BUTTON:
            frame.OnDiagnosticsButton();
            break;
        case NotifyId::ID_BULT_EXPIRED:
            TheTimedObjList().RouteCommand(id);
            break;
        case NotifyId::Exit:
            frame.OnExit();
            break;
        case NotifyId::ProgramMode:
            frame.OnProgramMode();
            break;
        case NotifyId::CallLightIn:
            if (CCardDef* card = CardAt(p)) {
                const int sub = static_cast<int>((Bits(p) >> 16) & 0x0F);
                const uint16_t resource = SubResource(sub, Byte(p, 0));
                Event(resource, 14, 175, GetChannelRxState(card, sub));
                Notify(12, resource, 175);
                Targets().SendChannelRxState(p);
            }
            break;
        case NotifyId::ChannelBusy:
            if (CardAt(p) != nullptr) {
                if (CKeyHandlerServices* keys = TheKeyHandlerServices()) {
                    keys->UpdateChannelTransmitState(Bits(p));
                }
                Targets().SendChannelTxStatus(p);
                frame.OnChannelBusyAudio(p);
            }
            break;
        case NotifyId::VoterInputStatus:
        case NotifyId::ExternalInAcknowledge:
            if (CCardDef* card = CardAt(p); IsType(card, {kCardTypeTrc, kCardTypeTri})) {
                Event(ChannelResource(*card), id == NotifyId::VoterInputStatus ? 62 : 8,
                      id == NotifyId::VoterInputStatus ? 0 : 2, p);
            }
            break;
        case NotifyId::EipToneInProgress:
            Event(LowWord(p), 14, 180, SignedHighWord(p));
            if (SignedHighWord(p) == 0) {
                frame.OnEipToneEnded(p);
            }
            break;
        case NotifyId::ID_DISPLAY_PIC_MESAGE:
            frame.OnShowPicMessage();
            break;
        case NotifyId::ID_DESTROY_PIC_MESSAGE:
            frame.OnClosePicMessage();
            break;
        case NotifyId::LocalRelayInput:
            Notify(8, 1, p);
            Targets().SendPositionInput(HighWord(p));
            break;
        case NotifyId::TelephoneOffHook:
            frame.UpdateStatusBar(NotifyId::IDC_PHONE_ON, 0, p);
            ThePositionState().m_nOffHook = static_cast<int>(p);
            if (p == 0) {
                Notify(74, 0, 7);
                Targets().PhonePatchOnHook();
                Notify(58, 0, 0);
            }
            break;
        case NotifyId::PushToTalkDetected:
            frame.OnPushToTalk(p);
            break;
        case NotifyId::HeadsetPluggedIn:
            ThePositionState().m_nHeadsetPlugged = p == 1 ? 1 : 0;
            Notify(9, 2, p);
            break;
        case NotifyId::ManualVolumePotChange:
            frame.OnManualVolumePot(p);
            break;
        case NotifyId::PhonePatchVox:
            frame.OnPhonePatchVox(p);
            break;
        case NotifyId::VuMeterChange:
            frame.UpdateStatusBar(NotifyId::VuMeterChange, 0, p);
            break;
        case NotifyId::ChannelMessage:
            Notify(71, p, 0);
            break;
        case NotifyId::LeftFootSwitch:
            frame.OnLeftFootSwitch(p);
            break;
        case NotifyId::ExternalInput:
            if (CCardDef* card = CardAt(p);
                IsType(card, {kCardTypeTrc, kCardTypeTri, kCardTypeQpl, kCardTypeQti})) {
                Event(ChannelResource(*card), 8, 0, p);
                Targets().SendCardInputState(p, HighWord(p));
            }
            break;
        case NotifyId::ChangeChannelRepeater:
        case NotifyId::ChangeChannelSelfRepeat:
        case NotifyId::ChangeR2Mute:
            if (CCardDef* card = CardAt(p)) {
                const int event = id == NotifyId::ChangeChannelRepeater     ? 46
                                  : id == NotifyId::ChangeChannelSelfRepeat ? 50
                                                                            : 44;
                Event(CardSubAddress(card->m_card, 0), event, 0, p);
            }
            break;
        case NotifyId::DenyAudioDistribution:
            Notify(68, p != 1 ? 1 : 0, 0);
            break;
        case NotifyId::RelayOnOff:
            if (IsType(CardAt(p), {kCardTypeTrc, kCardTypeTri, kCardTypeQpl, kCardTypeQti})) {
                Notify(9, 3, p);
                Targets().SendCardOutputStates(p);
            }
            break;
        case NotifyId::SetPatchGroup:
            frame.OnSetPatchGroup(p);
            break;
        case NotifyId::ChangeVoterStatus:
            if (CCardDef* card = CardAt(p); IsType(card, {kCardTypeTrc, kCardTypeTri})) {
                Event(Byte(p, 0) + (card->GetCardType() == kCardTypeTri ? 256 : 0), 62, 0, p);
            }
            break;
        case NotifyId::RemotePositionAssignment:
            RemoteAssignment(notification);
            break;
        case NotifyId::TalkDelay:
            frame.OnTalkDelay(p);
            break;
        case NotifyId::TrcFailure:
            if (CCardDef* card = CardAt(p); IsType(card, {kCardTypeTrc}) && IsCardFailed(card) == 0) {
                Event(Byte(p, 0), 159, 0, 1);
                Event(Byte(p, 0), 62, 2, 0);
            }
            break;
        case NotifyId::TriFailure:
            if (CCardDef* card = CardAt(p); IsType(card, {kCardTypeTri}) && IsCardFailed(card) == 0) {
                for (int sub = 1; sub <= 3; ++sub) {
                    Event(SubResource(sub, Byte(p, 0)), 159, 0, 1);
                    if (sub == 1) {
                        Event(SubResource(sub, Byte(p, 0)), 62, 2, 0);
                    }
                }
            }
            break;
        case NotifyId::SwitchToTrcBackup:
        case NotifyId::SwitchToTriBackup:
        case NotifyId::CardReady:
            frame.OnCardReady(static_cast<uint16_t>(LowWord(p) & 0x0FFF));
            break;
        case NotifyId::BackupTrcFailure:
            Event(Byte(p, 0), 159, 0, 1);
            break;
        case NotifyId::BackupTriFailure:
            for (int sub = 1; sub <= 3; ++sub) {
                Event(SubResource(sub, Byte(p, 0)), 159, 0, 1);
            }
            break;
        case NotifyId::CardOffLine:
            if (CCardDef* card = CardAt(p); card != nullptr && IsCardFailed(card) == 0) {
                if (card->GetCardType() == kCardTypeTrc) {
                    Event(Byte(p, 0), 160, 0, 1);
                } else if (card->GetCardType() == kCardTypeTri) {
                    for (int sub = 1; sub <= 3; ++sub) {
                        Event(SubResource(sub, Byte(p, 0)), 160, 0, 1);
                    }
                }
            }
            break;
        case NotifyId::TransmitIntercomAnother:
            frame.OnTransmitIntercomAnother(p);
            break;
        case NotifyId::ErrorAlarmEnabled:
        case NotifyId::BackupCautionAlarmEnabled:
        case NotifyId::NoErrorAlarmEnabled:
            frame.OnAlarmBell(id);
            break;
        case NotifyId::UpdateBottomStatusBar:
            frame.OnUpdateBottomStatusBar();
            break;
        case NotifyId::ID_ENTER_DEMO_MODE:
            frame.OnEnterDemoMode();
            break;
        case NotifyId::EipChannelBusy:
            Targets().NotifyChannelBusy(p);
            break;
        case NotifyId::ID_STOP_SCN_SAVER:
            frame.StopScreenSaver();
            break;
        case NotifyId::ID_RESET_SCN_SAVER:
            frame.ResetScreenSaver();
            break;
        case NotifyId::SetViewFocus:
            if (const auto* target = notification.PayloadAs<SViewFocusTarget>()) {
                frame.SetViewFocus(target->view);
            } else {
                frame.SetViewFocus(reinterpret_cast<void*>(p));
            }
            break;
        case NotifyId::SetDateAndTime:
            frame.OnSetDateAndTime();
            break;
        case NotifyId::ChannelPositionTakeover:
            Notify(20, p, 0);
            break;
        case NotifyId::ChannelTakeoverStateChange:
            Event(Byte(p, 0), 14, 168, HighWord(p));
            break;
        case NotifyId::PhoneDialComplete:
            Notify(74, 0, 6);
            break;
        case NotifyId::OkToDial:
            Notify(74, 0, 5);
            break;
        case NotifyId::DisplaySelectRecorder:
        case NotifyId::DestroySelectRecorder:
        case NotifyId::DisplayTelRecorder:
        case NotifyId::DestroyTelRecorder:
        case NotifyId::RecordingComplete:
        case NotifyId::PlaybackComplete:
        case NotifyId::StartSelectRecording:
        case NotifyId::StopSelectRecording:
        case NotifyId::StartTelRecording:
        case NotifyId::StopTelRecording:
        case NotifyId::PlayLastSelect:
        case NotifyId::PlayLastTelephone:
        case NotifyId::StopCurrentPlayback:
        case NotifyId::RecordingPlaybackComplete:
            frame.OnRecorderCommand(id, p);
            break;
        case NotifyId::UpdateChannelStatusIndicators:
            for (int sub = 0; sub <= 3; ++sub) {
                Event(SubResource(sub, Byte(p, 0)), 159, 0, 0);
                Event(SubResource(sub, Byte(p, 0)), 62, 1, 0);
            }
            break;
        case NotifyId::AniMessageFromCard:
            Event(LowWord(p), 82, 0, HighWord(p));
            Event(LowWord(p), 84, 0, HighWord(p));
            break;
        case NotifyId::AniEmerMessageClear:
            frame.OnAniEmerMessageClear();
            break;
        case NotifyId::PlaySound:
            frame.PlayAlertSound(static_cast<int>(p));
            break;
        case NotifyId::StartInputAlarm:
            ++m_inputAlarmCount;
            if (!m_inputAlarmTimerRunning) {
                frame.StartInputAlarmTimer();
                m_inputAlarmTimerRunning = true;
            }
            break;
        case NotifyId::StopInputAlarm:
            if (m_inputAlarmCount > 0) {
                --m_inputAlarmCount;
            }
            if (m_inputAlarmCount == 0) {
                frame.StopInputAlarmTimer();
                m_inputAlarmTimerRunning = false;
            }
            break;
        case NotifyId::RefreshPopUps:
            frame.OnRefreshPopUps();
            break;
        case NotifyId::AniVotedMessage:
        case NotifyId::AniVotedRemoveMessage:
            Event(LowWord(p), 101, id == NotifyId::AniVotedMessage ? 0 : 2, VotedValue(p));
            break;
        case NotifyId::TrcTelFailure:
            Notify(103, 10, Byte(p, 0));
            frame.SendLineStatusToServer(Byte(p, 0));
            break;
        case NotifyId::PhoneRingStatus:
        case NotifyId::PhoneLineStatus:
        case NotifyId::PhoneDialingStatus:
        case NotifyId::PhoneFlashStatus:
            frame.OnPhoneStatus(id, p);
            break;
        case NotifyId::SetPhoneConferenceMode:
            frame.OnSetPhoneConferenceMode(p);
            break;
        case NotifyId::ChangeScreenGroup:
        case NotifyId::NetworkRestartPosition:
            frame.OnRestartRequest();
            break;
        case NotifyId::QelCadMessageReceived:
            Notify(51, 0, 0);
            break;
        case NotifyId::XBusyLBusy:
            Targets().NotifyBusyGroup(Bits(p) & 0x3FFFFFFF, static_cast<int>((Bits(p) >> 30) & 1),
                                      static_cast<int>(Bits(p) >> 31),
                                      static_cast<int>((Bits(p) >> 16) & 0x3FFF));
            break;
        case NotifyId::AlertLiveComplete:
            Notify(120, 0, 0);
            break;
        case NotifyId::QplFailure:
            frame.OnQplFailure(p);
            break;
        case NotifyId::CallerIdReceived:
            Notify(121, 1, p);
            break;
        case NotifyId::Login:
            frame.OnLogin();
            break;
        case NotifyId::LogOut:
            frame.OnLogOut();
            break;
        case NotifyId::NoServerLogin:
        case NotifyId::ServerNotResponding:
            frame.OnServerLinkDown();
            break;
        case NotifyId::ServerLogin:
            frame.OnServerLinkUp();
            break;
        case NotifyId::FileCopyComplete:
            frame.OnFileCopyComplete();
            break;
        case NotifyId::StatisticsSetInterval:
            frame.OnStatisticsInterval();
            break;
        case NotifyId::LoggingDiskUpdate:
            frame.OnLoggingDiskUpdate();
            break;
        case NotifyId::SendPositionData:
            frame.OnSendPositionData();
            break;
        case NotifyId::E911AniReceived:
            if (TheCardTable().FindLineByKey(LowWord(p)) != nullptr) {
                Notify(129, 16, LowWord(p));
            }
            break;
        case NotifyId::AliDataReceived:
            frame.OnAliDataReceived(p);
            break;
        case NotifyId::AbandonedCall:
            frame.OnAbandonedCall(p);
            break;
        case NotifyId::PhoneEventTimeSet:
            frame.OnPhoneEventTimeSet(p);
            break;
        case NotifyId::ClearDroppedCall:
            Notify(129, 19, 0);
            break;
        case NotifyId::E911TddCharReceived:
            frame.OnTddCharReceived(p);
            break;
        case NotifyId::ProcessKeyboardText:
        case NotifyId::CloseKeyboard:
        case NotifyId::DisplayKeyboard:
        case NotifyId::DisplayKeyEntry:
        case NotifyId::CloseKeyEntry:
        case NotifyId::ProcessKeyEntryText:
            frame.OnTddTextWindow(id, p);
            break;
        case NotifyId::TddModeDetected:
            frame.OnTddModeDetected(p);
            break;
        case NotifyId::TddModeSet:
            frame.OnTddModeSet(p);
            break;
        case NotifyId::CheckForAliControllerFailure: {
            const CPositionState& state = ThePositionState();
            if (state.IsScpOrTemporaryScp() && IsType(TheCardTable().GetCard(Byte(p, 0)), {kCardTypeQti})) {
                Targets().SwitchAliController(Byte(p, 0));
            }
            break;
        }
        case NotifyId::SetAliControllerAddresses:
            Targets().SetAliControllers(HighWord(p), p);
            break;
        case NotifyId::SendAliControllerAddr:
            Targets().SendAliControllersTo(p);
            break;
        case NotifyId::AliModemStatus:
            Targets().UpdateAliLinkErrors(Byte(p, 3), Byte(p, 2), Byte(p, 1), Byte(p, 0));
            break;
        case NotifyId::Click:
        case NotifyId::Move:
        case NotifyId::RightClick:
            frame.OnScreenSaverInput(id, p);
            break;
        case NotifyId::AbandonedCallData:
            // The whole record, so that its readers know where it ends.
            if (const auto* data = notification.PayloadAs<SAbandonedCallData>()) {
                Notify(129, 33, reinterpret_cast<intptr_t>(data));
            }
            break;
        case NotifyId::AddServerErrorMessage:
            frame.OnAddServerError(p);
            break;
        case NotifyId::RemoveServerErrorMessage:
            frame.OnRemoveServerError(p);
            break;
        case NotifyId::RemoveAllCardErrors:
            frame.OnRemoveAllCardErrors(p);
            break;
        case NotifyId::RequestProgData:
            frame.OnRequestProgData();
            break;
        case NotifyId::NetworkDownloadComplete:
            frame.OnNetworkDownloadComplete();
            break;
        case NotifyId::BecameTscp:
            frame.OnBecameTscp();
            break;
        case NotifyId::StartE911Utility:
            frame.OnStartE911Utility(p);
            break;
        case NotifyId::E911TestCall:
            frame.OnE911TestCall(p);
            break;
        case NotifyId::UpdateSelectedStatus:
            frame.OnUpdateSelectedStatus();
            break;
        case NotifyId::SiteInformationReady:
        case NotifyId::CallNotesReady:
            if (const auto* page = notification.PayloadAs<SServerPage>()) {
                if (id == NotifyId::SiteInformationReady) {
                    Notify(154, 1, page->value, page->location.c_str());
                } else {
                    Notify(156, 2, page->value, page->location.c_str());
                }
            }
            break;
        default:
            // Claimed ids: nothing to do.
            break;
    }
}

void CNotificationDispatcher::RemoteAssignment(const CNotification& notification) {
    const auto* assignment = notification.PayloadAs<SRemoteAssignment>();
    if (assignment == nullptr) {
        return;
    }
    if (assignment->AssignedFlag() != 0) {
        const uint16_t channel = CAssignmentMap::ChannelOfRecordValue(assignment->Channel());
        const std::optional<std::string> caption = CAssignmentMap::GetChannelCaption(channel);
        Targets().SetChannelAssignment(*assignment, caption.value_or(std::string{}));
    } else {
        Targets().ClearChannelAssignment(*assignment);
    }
}
