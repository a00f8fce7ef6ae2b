/*
 * Holds the table that says, for each notification id, how its parameter is read, what kind of
 * route it takes and which action carries it out. FindNotificationRoute turns an id into its row;
 * an action then gets an SNotificationCall and reads the parameter, the payload and the hosts from
 * it. Actions end in events to a resource, in notices to a function type, or in calls on a host or
 * the targets. The table is constant, but some actions write the shared position state. Rows that
 * only pass or claim an id have a null action.
 */
#include "runtime/core/app/NotificationRoutes.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string>

#include "model/NotificationIds.h"
#include "model/RuntimeServices.h"
#include "runtime/core/app/CAlarmBellNotifyHost.h"
#include "runtime/core/app/CChannelStatusNotifyHost.h"
#include "runtime/core/app/CDispatchFrameHost.h"
#include "runtime/core/app/CDispatchTargetHost.h"
#include "runtime/core/app/CLoginNotifyHost.h"
#include "runtime/core/app/CNotificationDispatcher.h"
#include "runtime/core/app/CPhoneNotifyHost.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/app/CRecorderNotifyHost.h"
#include "runtime/core/app/CServerLinkNotifyHost.h"
#include "runtime/core/cards/CAssignmentMap.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CKeyHandlerHost.h"
#include "runtime/core/cards/ChannelStatus.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/threads/CTimedObjList.h"

namespace {

// --- reading the parameter -----------------------------------------------

// The parameter is a 32-bit value wherever it is read by its parts.
uint32_t Bits(intptr_t param) {
    // Drops the upper half of a 64-bit intptr_t, so a parameter of -1 reads as 0xFFFFFFFF and the
    // shifts below work on unsigned bits.
    return static_cast<uint32_t>(param);
}
uint16_t LowWord(intptr_t param) {
    // For 0x00120034 the low word is 0x0034 and the high word 0x0012.
    return static_cast<uint16_t>(Bits(param) & 0xFFFF);
}
uint16_t HighWord(intptr_t param) {
    return static_cast<uint16_t>(Bits(param) >> 16);
}
// The high word as a signed value (the parameter shifted right arithmetically).
int SignedHighWord(intptr_t param) {
    // The cast to 16 bits brings the sign back: 0xFFFF0005 gives -1, where HighWord gives 65535.
    return static_cast<int16_t>(HighWord(param));
}
uint8_t Byte(intptr_t param, int n) {
    // n counts from the lowest byte and must be 0 to 3, as a shift by 32 or more is undefined.
    // Byte 2 of 0x04030201 is 3.
    return static_cast<uint8_t>(Bits(param) >> (8 * n));
}
uint16_t SubResource(int sub, uint8_t cardIndex) {
    // The sub-channel goes in the high byte and the card index in the low one: sub 2 of card 5 is
    // 0x0205, or 517. Sub 0 is the bare card index.
    return static_cast<uint16_t>((sub << 8) + cardIndex);
}

// The runtime card at the card index in the low word; null when none.
CCardDef* CardAt(intptr_t param) {
    // The mask drops the top four bits of the word, so 0x8012 and 0x0012 find the same card.
    // Callers must test for null.
    return TheCardTable().GetCard(LowWord(param) & 0x0FFF);
}

bool IsType(const CCardDef* card, std::initializer_list<int> types) {
    // Null counts as no match, so callers can pass the result of CardAt straight in and use the
    // card once this returns true.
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
    // An event sent to sub 0 of a TRI would carry a different address from its first receiver, so
    // the card type has to be known here.
    return CardSubAddress(card.m_card, card.GetCardType() == kCardTypeTri ? 1 : 0);
}

// V of the voted ANI messages: bit 31 of P kept, bits 16-30 of P in bits 0-14.
intptr_t VotedValue(intptr_t param) {
    // 0x80050012 gives 0x80000005: the top bit stays and the 5 moves down. The value is built
    // unsigned, so where intptr_t has 64 bits it is positive even with bit 31 set.
    return static_cast<intptr_t>((Bits(param) & 0x80000000U) | ((Bits(param) >> 16) & 0x7FFF));
}

// --- the calls -------------------------------------------------------------

void ToResource(uint32_t resource, int event, intptr_t first, intptr_t second) {
    // Reaches handlers by resource address. The source is always null on this path; ToType is the
    // one that can carry a source.
    NotifyByResource(resource, event, first, second, nullptr);
}
void ToType(int type, intptr_t first, intptr_t second, const void* source = nullptr) {
    // Reaches handlers by function type, whatever their resource. The server pages use the source
    // to carry their location text.
    NotifyHandlers(type, first, second, source);
}

// A remote position's channel assignment set (with the channel's caption)
// or cleared.
void RemoteAssignment(const SNotificationCall& c) {
    const auto* assignment = c.notification.PayloadAs<SRemoteAssignment>();
    // A notification without the expected record is dropped, since the parameter alone does not
    // describe the assignment.
    if (assignment == nullptr) {
        return;
    }
    if (assignment->AssignedFlag() != 0) {
        const uint16_t channel = CAssignmentMap::ChannelOfRecordValue(assignment->Channel());
        const std::optional<std::string> caption = CAssignmentMap::GetChannelCaption(channel);
        // A channel without a caption is still assigned, with an empty text in its place.
        c.targets.SetChannelAssignment(*assignment, caption.value_or(std::string{}));
    } else {
        c.targets.ClearChannelAssignment(*assignment);
    }
}

// The failure of a TRI's three receivers (event 159, the first one also
// event 62) or of its backup (159 only).
void TriReceiversFailed(uint8_t cardIndex, bool withStatus) {
    // For card 7 the events go to resources 263, 519 and 775. Event 62 follows 159 only on the
    // first receiver, and only when the caller asks for it.
    for (int sub = 1; sub <= 3; ++sub) {
        ToResource(SubResource(sub, cardIndex), 159, 0, 1);
        if (withStatus && sub == 1) {
            ToResource(SubResource(sub, cardIndex), 62, 2, 0);
        }
    }
}

// --- the rows --------------------------------------------------------------

using P = ENotifyParam;
using R = ENotifyRoute;
using A = FNotificationAction;
// These name the map flag of a row, so that the table does not show bare true and false.
constexpr bool kMap = true;
constexpr bool kDispatch = false;

constexpr SNotificationRoute Pass(uint32_t id) {
    // The action is null, so whoever runs a row must look at the route or test the action before
    // calling it.
    return {id, kDispatch, P::None, R::NotHandled, 0, {}, nullptr};
}
constexpr SNotificationRoute Claim(uint32_t id, bool map) {
    // Also has a null action, but its route is Nothing instead of NotHandled, which keeps a
    // claimed id apart from one that passes on.
    return {id, map, P::None, R::Nothing, 0, {}, nullptr};
}
constexpr SNotificationRoute Event(uint32_t id, P param, int code, A action) {
    // The code is stored in the row and read back by the action as c.route.code, so the number
    // stands in one place. The map flag is fixed to dispatch.
    return {id, kDispatch, param, R::Event, code, {}, action};
}
constexpr SNotificationRoute Notify(uint32_t id, P param, int code, A action) {
    // Built like an Event row, but the code here is a function type for ToType, not an event for
    // ToResource.
    return {id, kDispatch, param, R::Notify, code, {}, action};
}
constexpr SNotificationRoute Handler(uint32_t id, bool map, P param, std::string_view target, A action) {
    // The code is 0 in these rows, so an action that also notifies handlers must write its numbers
    // out. The target is only text: the compiler does not check it against what the action calls,
    // and both must be changed together.
    return {id, map, param, R::Handler, 0, target, action};
}
constexpr SNotificationRoute Callee(uint32_t id, bool map, P param, std::string_view target, A action) {
    // Differs from a Handler row in the route kind alone; the code is 0 here too.
    return {id, map, param, R::Callee, 0, target, action};
}

// The actions shared by several ids.
constexpr A kCardReady = [](const SNotificationCall& c) {
    // Used for three ids: the two switches to a backup and card ready. The host gets only the
    // 12-bit card index, not the id, so it cannot tell them apart from the arguments.
    c.channels.OnCardReady(static_cast<uint16_t>(LowWord(c.Param()) & 0x0FFF));
};
// The id is handed on because three alarm ids share this action and carry no parameter that would
// separate them.
constexpr A kAlarmBell = [](const SNotificationCall& c) { c.alarmBell.OnAlarmBell(c.Id()); };
constexpr A kRecorderCommand = [](const SNotificationCall& c) {
    // Both id and parameter go on: the id selects the command, and playback complete also carries
    // a value.
    c.recorder.OnRecorderCommand(c.Id(), c.Param());
};
// Ring, line, dialing and flash status share this action, so the host needs the id to tell them
// apart.
constexpr A kPhoneStatus = [](const SNotificationCall& c) { c.phone.OnPhoneStatus(c.Id(), c.Param()); };
// Some of the text window ids carry a point and others nothing; the parameter is passed in either
// case.
constexpr A kTddTextWindow = [](const SNotificationCall& c) { c.phone.OnTddTextWindow(c.Id(), c.Param()); };
constexpr A kScreenSaverInput = [](const SNotificationCall& c) {
    // Click, move and right click all come here. Only the click row declares a point as its
    // parameter.
    c.frame.OnScreenSaverInput(c.Id(), c.Param());
};
// Shared by the screen group change and the restart asked for over the network; the frame is not
// told which one it was.
constexpr A kRestartRequest = [](const SNotificationCall& c) { c.frame.OnRestartRequest(); };
// A missing server login and a server that does not respond are handled alike, as the link being
// down.
constexpr A kServerLinkDown = [](const SNotificationCall& c) { c.serverLink.OnServerLinkDown(); };
// Voter input status (code 62, first value 0) and external input
// acknowledge (code 8, first value 2) of a TRC or TRI channel.
constexpr A kChannelInput = [](const SNotificationCall& c) {
    // Other card types and unknown cards are ignored. The event code comes from the row, 62 or 8,
    // so the two ids differ only in that code and the first value.
    if (CCardDef* card = CardAt(c.Param()); IsType(card, {kCardTypeTrc, kCardTypeTri})) {
        ToResource(ChannelResource(*card), c.route.code, c.Id() == NotifyId::VoterInputStatus ? 0 : 2,
                   c.Param());
    }
};
// Repeater, self-repeat and R2 mute changes of a card (the row's event).
constexpr A kCardSetting = [](const SNotificationCall& c) {
    // Any card type is accepted, and the event goes to the card itself, even on a TRI. An index
    // without a card is dropped.
    if (CCardDef* card = CardAt(c.Param())) {
        ToResource(CardSubAddress(card->m_card, 0), c.route.code, 0, c.Param());
    }
};
// Voted ANI message added (first value 0) or removed (2).
constexpr A kVotedMessage = [](const SNotificationCall& c) {
    // The whole low word is the resource, without a mask or a card lookup, so the sender must
    // already have put the sub-channel into it.
    ToResource(LowWord(c.Param()), c.route.code, c.Id() == NotifyId::AniVotedMessage ? 0 : 2,
               VotedValue(c.Param()));
};
// The server's pages: the row's function type, the page's value and location.
constexpr A kServerPage = [](const SNotificationCall& c) {
    // The text pointer belongs to the page record, so a handler that needs the location later must
    // copy it. The first value is 1 for site information and 2 for call notes.
    if (const auto* page = c.notification.PayloadAs<SServerPage>()) {
        ToType(c.route.code, c.Id() == NotifyId::SiteInformationReady ? 1 : 2, page->value,
               page->location.c_str());
    }
};

// 0, 1041, 1042, then every id from 32769 to 32941 (the ids that have no
// meaning pass on unhandled).
constexpr std::array kRoutes{
    Handler(NotifyId::CamDisconnected, kDispatch, P::None, "ShowCamDisconnected",
            [](const SNotificationCall& c) {
                // The message is shown before the exit is posted, so the request to end the
                // program follows the notice.
                c.frame.ShowCamDisconnected();
                c.dispatcher.PostExit();
            }),
    Handler(NotifyId::ScreensReady, kMap, P::None, "OnScreensReady",
            [](const SNotificationCall& c) { c.frame.OnScreensReady(); }),
    Handler(NotifyId::PhonePatchRekey, kMap, P::None, "OnPhonePatchRekey",
            [](const SNotificationCall& c) { c.channels.OnPhonePatchRekey(); }),
    Pass(32769),  // Esc accelerator of the embedded menu
    Pass(32770),
    Pass(32771),
    Handler(NotifyId::IDC_ALARM_BUTTON, kMap, P::None, "OnAlarmButton",
            [](const SNotificationCall& c) { c.alarmBell.OnAlarmButton(); }),
    Handler(NotifyId::IDC_ERROR_BUTTON, kMap, P::None, "OnDiagnosticsButton",
            [](const SNotificationCall& c) { c.frame.OnDiagnosticsButton(); }),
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
    Callee(NotifyId::ID_BULT_EXPIRED, kMap, P::None, "RouteToTimedObjects",
           [](const SNotificationCall& c) { TheTimedObjList().RouteCommand(c.Id()); }),
    Pass(32786),
    Pass(32787),
    Pass(32788),
    Pass(32789),
    Pass(32790),
    Handler(NotifyId::Exit, kMap, P::None, "OnExit", [](const SNotificationCall& c) { c.frame.OnExit(); }),
    Pass(32792),
    Handler(NotifyId::ProgramMode, kMap, P::None, "OnProgramMode",
            [](const SNotificationCall& c) { c.frame.OnProgramMode(); }),
    Pass(32794),
    Pass(32795),
    Event(NotifyId::CallLightIn, P::CardSubChannel, 14,
          [](const SNotificationCall& c) {
              const intptr_t p = c.Param();
              if (CCardDef* card = CardAt(p)) {
                  // Bits 16 to 19 hold the sub-channel. A parameter of 0x00020005 means sub 2 of
                  // card 5, which gives resource 517.
                  const int sub = static_cast<int>((Bits(p) >> 16) & 0x0F);
                  const uint16_t resource = SubResource(sub, Byte(p, 0));
                  ToResource(resource, c.route.code, 175, GetChannelRxState(card, sub));
                  // Handlers of type 12 are told as well, with the resource as a value, since this
                  // call does not address them by resource.
                  ToType(12, resource, 175);
                  // The targets get the parameter as posted, not the resource worked out above.
                  c.targets.SendChannelRxState(p);
              }
          }),
    Callee(NotifyId::ChannelBusy, kDispatch, P::CardSubChannel, "UpdateChannelTransmitState",
           [](const SNotificationCall& c) {
               // An index without a card stops all three steps, including the audio one.
               if (CardAt(c.Param()) != nullptr) {
                   // The key handler host may not be installed yet. Then only the key update is
                   // skipped; the transmit status and the audio still follow.
                   if (CKeyHandlerHost* keys = ThePositionRuntime().Service<CKeyHandlerHost>().Installed()) {
                       keys->UpdateChannelTransmitState(Bits(c.Param()));
                   }
                   c.targets.SendChannelTxStatus(c.Param());
                   c.channels.OnChannelBusyAudio(c.Param());
               }
           }),
    Event(NotifyId::VoterInputStatus, P::CardIndex, 62, kChannelInput),
    Event(NotifyId::EipToneInProgress, P::CardHighWord, 14,
          [](const SNotificationCall& c) {
              // The high word is read as signed, so 0xFFFF reaches the handlers as -1. The low
              // word is used as the resource without looking up a card.
              ToResource(LowWord(c.Param()), c.route.code, 180, SignedHighWord(c.Param()));
              // Only exactly 0 counts as the end of the tone; a negative value does not.
              if (SignedHighWord(c.Param()) == 0) {
                  c.channels.OnEipToneEnded(c.Param());
              }
          }),
    Pass(32800),
    Handler(NotifyId::ID_DISPLAY_PIC_MESAGE, kMap, P::None, "OnShowPicMessage",
            [](const SNotificationCall& c) { c.frame.OnShowPicMessage(); }),
    Handler(NotifyId::ID_DESTROY_PIC_MESSAGE, kMap, P::None, "OnClosePicMessage",
            [](const SNotificationCall& c) { c.frame.OnClosePicMessage(); }),
    Notify(NotifyId::LocalRelayInput, P::HighWord, 8,
           [](const SNotificationCall& c) {
               // The handlers get the whole parameter, while the targets get just its high word.
               ToType(c.route.code, 1, c.Param());
               c.targets.SendPositionInput(HighWord(c.Param()));
           }),
    Handler(NotifyId::TelephoneOffHook, kDispatch, P::Flag, "UpdateStatusBar",
            [](const SNotificationCall& c) {
                c.frame.UpdateStatusBar(NotifyId::IDC_PHONE_ON, 0, c.Param());
                // Stored before any handler is notified, so a handler that reads the off-hook
                // state already sees the new one.
                ThePositionState().m_nOffHook = static_cast<int>(c.Param());
                // Going on hook takes three more steps: type 74 is told, the phone patch is ended,
                // then type 58 is told. Going off hook needs only the status bar and the stored
                // state.
                if (c.Param() == 0) {
                    ToType(74, 0, 7);
                    c.targets.PhonePatchOnHook();
                    ToType(58, 0, 0);
                }
            }),
    Handler(NotifyId::PushToTalkDetected, kDispatch, P::Value, "OnPushToTalk",
            [](const SNotificationCall& c) { c.channels.OnPushToTalk(c.Param()); }),
    Claim(32806, kDispatch),
    Claim(32807, kDispatch),
    Notify(NotifyId::HeadsetPluggedIn, P::Flag, 9,
           [](const SNotificationCall& c) {
               // Only a parameter of 1 is stored as plugged in; any other value is stored as 0.
               // The handlers still get the parameter unchanged.
               ThePositionState().m_nHeadsetPlugged = c.Param() == 1 ? 1 : 0;
               ToType(c.route.code, 2, c.Param());
           }),
    Handler(NotifyId::ManualVolumePotChange, kDispatch, P::CardHighWord, "OnManualVolumePot",
            [](const SNotificationCall& c) { c.channels.OnManualVolumePot(c.Param()); }),
    Handler(NotifyId::PhonePatchVox, kDispatch, P::Flag, "OnPhonePatchVox",
            [](const SNotificationCall& c) { c.channels.OnPhonePatchVox(c.Param()); }),
    Handler(
        NotifyId::VuMeterChange, kDispatch, P::Value, "UpdateStatusBar",
        [](const SNotificationCall& c) { c.frame.UpdateStatusBar(NotifyId::VuMeterChange, 0, c.Param()); }),
    Notify(NotifyId::ChannelMessage, P::Value, 71,
           [](const SNotificationCall& c) { ToType(c.route.code, c.Param(), 0); }),
    Handler(NotifyId::LeftFootSwitch, kDispatch, P::Flag, "OnLeftFootSwitch",
            [](const SNotificationCall& c) { c.channels.OnLeftFootSwitch(c.Param()); }),
    Event(NotifyId::ExternalInput, P::CardHighWord, 8,
          [](const SNotificationCall& c) {
              // Four card types have inputs that are reported here, against two for the voter
              // status. ChannelResource moves the event to the first receiver on a TRI and leaves
              // it on the card for the other three.
              if (CCardDef* card = CardAt(c.Param());
                  IsType(card, {kCardTypeTrc, kCardTypeTri, kCardTypeQpl, kCardTypeQti})) {
                  ToResource(ChannelResource(*card), c.route.code, 0, c.Param());
                  // The card index and the input state share one parameter, so the targets get it
                  // whole and the high word once more as the state.
                  c.targets.SendCardInputState(c.Param(), HighWord(c.Param()));
              }
          }),
    Claim(32815, kDispatch),
    Claim(32816, kDispatch),
    Event(NotifyId::ChangeChannelRepeater, P::CardIndex, 46, kCardSetting),
    Event(NotifyId::ChangeChannelSelfRepeat, P::CardIndex, 50, kCardSetting),
    Claim(32819, kDispatch),
    Notify(NotifyId::DenyAudioDistribution, P::Flag, 68,
           [](const SNotificationCall& c) { ToType(c.route.code, c.Param() != 1 ? 1 : 0, 0); }),
    Claim(32821, kDispatch),
    Notify(NotifyId::RelayOnOff, P::CardIndex, 9,
           [](const SNotificationCall& c) {
               // The same four card types as for the external input; a relay change on any other
               // card reaches neither the handlers nor the targets.
               if (IsType(CardAt(c.Param()), {kCardTypeTrc, kCardTypeTri, kCardTypeQpl, kCardTypeQti})) {
                   ToType(c.route.code, 3, c.Param());
                   c.targets.SendCardOutputStates(c.Param());
               }
           }),
    Handler(NotifyId::SetPatchGroup, kDispatch, P::CardBytes, "OnSetPatchGroup",
            [](const SNotificationCall& c) { c.channels.OnSetPatchGroup(c.Param()); }),
    Event(NotifyId::ChangeVoterStatus, P::CardIndex, 62,
          [](const SNotificationCall& c) {
              const intptr_t p = c.Param();
              if (CCardDef* card = CardAt(p); IsType(card, {kCardTypeTrc, kCardTypeTri})) {
                  // Adding 256 is the same as sub 1 in SubResource: card 5 gives 261 on a TRI and
                  // 5 on a TRC. The low byte alone forms the address, although the card was found
                  // by 12 bits.
                  ToResource(Byte(p, 0) + (card->GetCardType() == kCardTypeTri ? 256 : 0), c.route.code, 0,
                             p);
              }
          }),
    Callee(NotifyId::RemotePositionAssignment, kDispatch, P::Record, "SetChannelAssignment",
           RemoteAssignment),
    Claim(32826, kDispatch),
    Handler(NotifyId::TalkDelay, kDispatch, P::CardIndex, "OnTalkDelay",
            [](const SNotificationCall& c) { c.channels.OnTalkDelay(c.Param()); }),
    Event(NotifyId::TrcFailure, P::CardIndex, 159,
          [](const SNotificationCall& c) {
              // A card that already counts as failed sends nothing more, so its keys are not told
              // of the same failure twice.
              if (CCardDef* card = CardAt(c.Param());
                  IsType(card, {kCardTypeTrc}) && IsCardFailed(card) == 0) {
                  // The row's event, 159, carries the failure as its second value; event 62 with
                  // first value 2 follows for the voter status of the same card.
                  ToResource(Byte(c.Param(), 0), c.route.code, 0, 1);
                  ToResource(Byte(c.Param(), 0), 62, 2, 0);
              }
          }),
    Event(NotifyId::TriFailure, P::CardIndex, 159,
          [](const SNotificationCall& c) {
              if (CCardDef* card = CardAt(c.Param());
                  IsType(card, {kCardTypeTri}) && IsCardFailed(card) == 0) {
                  // Passing true adds event 62 on the first receiver; the row for the failed
                  // backup passes false.
                  TriReceiversFailed(Byte(c.Param(), 0), true);
              }
          }),
    Handler(NotifyId::SwitchToTrcBackup, kDispatch, P::CardIndex, "OnCardReady", kCardReady),
    Handler(NotifyId::SwitchToTriBackup, kDispatch, P::CardIndex, "OnCardReady", kCardReady),
    Event(NotifyId::BackupTrcFailure, P::CardIndexByte, 159,
          [](const SNotificationCall& c) { ToResource(Byte(c.Param(), 0), c.route.code, 0, 1); }),
    Event(NotifyId::BackupTriFailure, P::CardIndexByte, 159,
          [](const SNotificationCall& c) { TriReceiversFailed(Byte(c.Param(), 0), false); }),
    Handler(NotifyId::CardReady, kDispatch, P::CardIndex, "OnCardReady", kCardReady),
    Event(NotifyId::CardOffLine, P::CardIndex, 160,
          [](const SNotificationCall& c) {
              const uint8_t cardIndex = Byte(c.Param(), 0);
              // As with the failures, a card already counted as failed stays silent, and so does
              // an index without a card.
              if (CCardDef* card = CardAt(c.Param()); card != nullptr && IsCardFailed(card) == 0) {
                  if (card->GetCardType() == kCardTypeTrc) {
                      ToResource(cardIndex, c.route.code, 0, 1);
                  } else if (card->GetCardType() == kCardTypeTri) {
                      // A TRI gets the event once for each receiver: card 5 reaches resources 261,
                      // 517 and 773. No event 62 is sent, unlike in the failure rows.
                      for (int sub = 1; sub <= 3; ++sub) {
                          ToResource(SubResource(sub, cardIndex), c.route.code, 0, 1);
                      }
                  }
              }
          }),
    Handler(NotifyId::TransmitIntercomAnother, kDispatch, P::CardHighWord, "OnTransmitIntercomAnother",
            [](const SNotificationCall& c) { c.channels.OnTransmitIntercomAnother(c.Param()); }),
    Pass(32837),
    Handler(NotifyId::ErrorAlarmEnabled, kMap, P::None, "OnAlarmBell", kAlarmBell),
    Handler(NotifyId::BackupCautionAlarmEnabled, kMap, P::None, "OnAlarmBell", kAlarmBell),
    Handler(NotifyId::NoErrorAlarmEnabled, kMap, P::None, "OnAlarmBell", kAlarmBell),
    Handler(NotifyId::UpdateBottomStatusBar, kMap, P::None, "OnUpdateBottomStatusBar",
            [](const SNotificationCall& c) { c.frame.OnUpdateBottomStatusBar(); }),
    Handler(NotifyId::ID_ENTER_DEMO_MODE, kMap, P::None, "OnEnterDemoMode",
            [](const SNotificationCall& c) { c.frame.OnEnterDemoMode(); }),
    Callee(NotifyId::EipChannelBusy, kDispatch, P::Value, "NotifyChannelBusy",
           [](const SNotificationCall& c) { c.targets.NotifyChannelBusy(c.Param()); }),
    Pass(32844),  // Alt+D accelerator
    Pass(32845),
    Pass(32846),
    Handler(NotifyId::ID_STOP_SCN_SAVER, kDispatch, P::None, "StopScreenSaver",
            [](const SNotificationCall& c) { c.frame.StopScreenSaver(); }),
    Handler(NotifyId::ID_RESET_SCN_SAVER, kDispatch, P::None, "ResetScreenSaver",
            [](const SNotificationCall& c) { c.frame.ResetScreenSaver(); }),
    Pass(32849),
    Pass(32850),
    Handler(NotifyId::SetViewFocus, kDispatch, P::ViewHandle, "SetViewFocus",
            [](const SNotificationCall& c) {
                // A view sent as a payload takes precedence over the one in the parameter.
                if (const auto* target = c.notification.PayloadAs<SViewFocusTarget>()) {
                    c.frame.SetViewFocus(target->view);
                } else {
                    // The parameter is itself the pointer here, so it is used at full width.
                    // Taking it through Bits would cut a 64-bit address in half.
                    c.frame.SetViewFocus(reinterpret_cast<void*>(c.Param()));
                }
            }),
    Handler(NotifyId::SetDateAndTime, kDispatch, P::None, "OnSetDateAndTime",
            [](const SNotificationCall& c) { c.frame.OnSetDateAndTime(); }),
    Notify(NotifyId::ChannelPositionTakeover, P::Value, 20,
           [](const SNotificationCall& c) { ToType(c.route.code, c.Param(), 0); }),
    Event(NotifyId::ChannelTakeoverStateChange, P::CardHighWord, 14,
          [](const SNotificationCall& c) {
              // Only the low byte is used, so the event goes to the card and not to a sub-channel.
              // The high word is unsigned here, unlike in the tone row.
              ToResource(Byte(c.Param(), 0), c.route.code, 168, HighWord(c.Param()));
          }),
    Notify(NotifyId::PhoneDialComplete, P::None, 74,
           [](const SNotificationCall& c) { ToType(c.route.code, 0, 6); }),
    Notify(NotifyId::OkToDial, P::None, 74, [](const SNotificationCall& c) { ToType(c.route.code, 0, 5); }),
    Handler(NotifyId::DisplaySelectRecorder, kDispatch, P::None, "OnRecorderCommand", kRecorderCommand),
    Handler(NotifyId::DestroySelectRecorder, kDispatch, P::None, "OnRecorderCommand", kRecorderCommand),
    Handler(NotifyId::DisplayTelRecorder, kDispatch, P::None, "OnRecorderCommand", kRecorderCommand),
    Handler(NotifyId::DestroyTelRecorder, kDispatch, P::None, "OnRecorderCommand", kRecorderCommand),
    Handler(NotifyId::RecordingComplete, kDispatch, P::None, "OnRecorderCommand", kRecorderCommand),
    // The wave-out whose playback ended.
    Handler(NotifyId::PlaybackComplete, kDispatch, P::Value, "OnRecorderCommand", kRecorderCommand),
    Handler(NotifyId::StartSelectRecording, kDispatch, P::None, "OnRecorderCommand", kRecorderCommand),
    Handler(NotifyId::StopSelectRecording, kDispatch, P::None, "OnRecorderCommand", kRecorderCommand),
    Handler(NotifyId::StartTelRecording, kDispatch, P::None, "OnRecorderCommand", kRecorderCommand),
    Handler(NotifyId::StopTelRecording, kDispatch, P::None, "OnRecorderCommand", kRecorderCommand),
    Handler(NotifyId::PlayLastSelect, kDispatch, P::None, "OnRecorderCommand", kRecorderCommand),
    Handler(NotifyId::PlayLastTelephone, kDispatch, P::None, "OnRecorderCommand", kRecorderCommand),
    Handler(NotifyId::StopCurrentPlayback, kDispatch, P::None, "OnRecorderCommand", kRecorderCommand),
    Handler(NotifyId::RecordingPlaybackComplete, kDispatch, P::None, "OnRecorderCommand", kRecorderCommand),
    Event(NotifyId::UpdateChannelStatusIndicators, P::CardIndexByte, 159,
          [](const SNotificationCall& c) {
              // Covers the card itself and three receivers without looking up its type: card 5
              // gives resources 5, 261, 517 and 773.
              for (int sub = 0; sub <= 3; ++sub) {
                  // The second value is 0, where the failure rows send 1 with the same event.
                  // Event 62 goes out with first value 1 instead of 2.
                  ToResource(SubResource(sub, Byte(c.Param(), 0)), c.route.code, 0, 0);
                  ToResource(SubResource(sub, Byte(c.Param(), 0)), 62, 1, 0);
              }
          }),
    Event(NotifyId::AniMessageFromCard, P::CardHighWord, 82,
          [](const SNotificationCall& c) {
              // One message feeds two events, 82 from the row and 84 written out, with the same
              // resource and value. A change to how the parameter is read must be made in both
              // calls.
              ToResource(LowWord(c.Param()), c.route.code, 0, HighWord(c.Param()));
              ToResource(LowWord(c.Param()), 84, 0, HighWord(c.Param()));
          }),
    Handler(NotifyId::AniEmerMessageClear, kDispatch, P::None, "OnAniEmerMessageClear",
            [](const SNotificationCall& c) { c.channels.OnAniEmerMessageClear(); }),
    Handler(NotifyId::PlaySound, kDispatch, P::Value, "PlayAlertSound",
            [](const SNotificationCall& c) { c.recorder.PlayAlertSound(static_cast<int>(c.Param())); }),
    Event(NotifyId::ChangeR2Mute, P::CardIndex, 44, kCardSetting),
    Event(NotifyId::ExternalInAcknowledge, P::CardIndex, 8, kChannelInput),
    Handler(NotifyId::StartInputAlarm, kDispatch, P::None, "StartInputAlarmTimer",
            [](const SNotificationCall& c) { c.dispatcher.StartInputAlarm(); }),
    Handler(NotifyId::StopInputAlarm, kDispatch, P::None, "StopInputAlarmTimer",
            [](const SNotificationCall& c) { c.dispatcher.StopInputAlarm(); }),
    Handler(NotifyId::RefreshPopUps, kMap, P::None, "OnRefreshPopUps",
            [](const SNotificationCall& c) { c.frame.OnRefreshPopUps(); }),
    Event(NotifyId::AniVotedMessage, P::VotedMessage, 101, kVotedMessage),
    Event(NotifyId::AniVotedRemoveMessage, P::VotedMessage, 101, kVotedMessage),
    Notify(NotifyId::TrcTelFailure, P::CardIndexByte, 103,
           [](const SNotificationCall& c) {
               ToType(c.route.code, 10, Byte(c.Param(), 0));
               // The card index serves as the line key for the server. The handlers are told
               // first.
               c.serverLink.SendLineStatusToServer(Byte(c.Param(), 0));
           }),
    Handler(NotifyId::PhoneRingStatus, kDispatch, P::LineKeyBytes, "OnPhoneStatus", kPhoneStatus),
    Handler(NotifyId::PhoneLineStatus, kDispatch, P::LineKeyBytes, "OnPhoneStatus", kPhoneStatus),
    Handler(NotifyId::PhoneDialingStatus, kDispatch, P::LineKeyBytes, "OnPhoneStatus", kPhoneStatus),
    Handler(NotifyId::PhoneFlashStatus, kDispatch, P::LineKeyBytes, "OnPhoneStatus", kPhoneStatus),
    Handler(NotifyId::SetPhoneConferenceMode, kDispatch, P::LineKeyBytes, "OnSetPhoneConferenceMode",
            [](const SNotificationCall& c) { c.phone.OnSetPhoneConferenceMode(c.Param()); }),
    Handler(NotifyId::ChangeScreenGroup, kDispatch, P::None, "OnRestartRequest", kRestartRequest),
    Notify(NotifyId::QelCadMessageReceived, P::None, 51,
           [](const SNotificationCall& c) { ToType(c.route.code, 0, 0); }),
    Callee(NotifyId::XBusyLBusy, kDispatch, P::BusyGroup, "NotifyBusyGroup",
           [](const SNotificationCall& c) {
               // 0xC0050007 gives the flags 1 and 1 from bits 30 and 31, and 5 from bits 16 to 29.
               const uint32_t p = Bits(c.Param());
               // The first argument keeps the lower 30 bits together, so it still contains the
               // number that is passed again as the last argument. In the example it is
               // 0x00050007.
               c.targets.NotifyBusyGroup(p & 0x3FFFFFFF, static_cast<int>((p >> 30) & 1),
                                         static_cast<int>(p >> 31), static_cast<int>((p >> 16) & 0x3FFF));
           }),
    Notify(NotifyId::AlertLiveComplete, P::None, 120,
           [](const SNotificationCall& c) { ToType(c.route.code, 0, 0); }),
    Handler(NotifyId::QplFailure, kDispatch, P::CardIndexByte, "OnQplFailure",
            [](const SNotificationCall& c) { c.phone.OnQplFailure(c.Param()); }),
    Notify(NotifyId::CallerIdReceived, P::Value, 121,
           [](const SNotificationCall& c) { ToType(c.route.code, 1, c.Param()); }),
    Handler(NotifyId::Login, kMap, P::None, "OnLogin", [](const SNotificationCall& c) { c.login.OnLogin(); }),
    Handler(NotifyId::LogOut, kMap, P::None, "OnLogOut",
            [](const SNotificationCall& c) { c.login.OnLogOut(); }),
    Handler(NotifyId::NoServerLogin, kDispatch, P::None, "OnServerLinkDown", kServerLinkDown),
    Handler(NotifyId::ServerLogin, kDispatch, P::None, "OnServerLinkUp",
            [](const SNotificationCall& c) { c.serverLink.OnServerLinkUp(); }),
    Handler(NotifyId::ServerNotResponding, kDispatch, P::None, "OnServerLinkDown", kServerLinkDown),
    Claim(32899, kDispatch),
    Claim(32900, kDispatch),
    Handler(NotifyId::FileCopyComplete, kDispatch, P::None, "OnFileCopyComplete",
            [](const SNotificationCall& c) { c.serverLink.OnFileCopyComplete(); }),
    Handler(NotifyId::FileCopyError, kDispatch, P::None, "OnFileCopyError",
            [](const SNotificationCall& c) { c.serverLink.OnFileCopyError(); }),
    Handler(NotifyId::StatisticsSetInterval, kDispatch, P::None, "OnStatisticsInterval",
            [](const SNotificationCall& c) { c.frame.OnStatisticsInterval(); }),
    Handler(NotifyId::LoggingDiskUpdate, kDispatch, P::None, "OnLoggingDiskUpdate",
            [](const SNotificationCall& c) { c.serverLink.OnLoggingDiskUpdate(); }),
    Handler(NotifyId::SendPositionData, kDispatch, P::None, "OnSendPositionData",
            [](const SNotificationCall& c) { c.serverLink.OnSendPositionData(); }),
    Pass(32906),
    Pass(32907),
    Notify(NotifyId::E911AniReceived, P::LineKey, 129,
           [](const SNotificationCall& c) {
               // The key may belong to no line in the card table; then nothing is sent, so
               // handlers of this notice can expect a line that was found.
               if (TheCardTable().FindLineByKey(LowWord(c.Param())) != nullptr) {
                   ToType(c.route.code, 16, LowWord(c.Param()));
               }
           }),
    Handler(NotifyId::AliDataReceived, kDispatch, P::LineKey, "OnAliDataReceived",
            [](const SNotificationCall& c) { c.phone.OnAliDataReceived(c.Param()); }),
    Handler(NotifyId::AbandonedCall, kDispatch, P::LineKey, "OnAbandonedCall",
            [](const SNotificationCall& c) { c.phone.OnAbandonedCall(c.Param()); }),
    Handler(NotifyId::PhoneEventTimeSet, kDispatch, P::LineKeyBytes, "OnPhoneEventTimeSet",
            [](const SNotificationCall& c) { c.phone.OnPhoneEventTimeSet(c.Param()); }),
    Notify(NotifyId::ClearDroppedCall, P::None, 129,
           [](const SNotificationCall& c) { ToType(c.route.code, 19, 0); }),
    Handler(NotifyId::E911TddCharReceived, kDispatch, P::LineKeyBytes, "OnTddCharReceived",
            [](const SNotificationCall& c) { c.phone.OnTddCharReceived(c.Param()); }),
    Handler(NotifyId::ProcessKeyboardText, kDispatch, P::None, "OnTddTextWindow", kTddTextWindow),
    Handler(NotifyId::CloseKeyboard, kDispatch, P::None, "OnTddTextWindow", kTddTextWindow),
    Handler(NotifyId::DisplayKeyboard, kDispatch, P::PointXY, "OnTddTextWindow", kTddTextWindow),
    Handler(NotifyId::DisplayKeyEntry, kDispatch, P::PointXY, "OnTddTextWindow", kTddTextWindow),
    Handler(NotifyId::CloseKeyEntry, kDispatch, P::None, "OnTddTextWindow", kTddTextWindow),
    Handler(NotifyId::ProcessKeyEntryText, kDispatch, P::None, "OnTddTextWindow", kTddTextWindow),
    Handler(NotifyId::TddModeDetected, kDispatch, P::LineKeyBytes, "OnTddModeDetected",
            [](const SNotificationCall& c) { c.phone.OnTddModeDetected(c.Param()); }),
    Handler(NotifyId::TddModeSet, kDispatch, P::LineKey, "OnTddModeSet",
            [](const SNotificationCall& c) { c.phone.OnTddModeSet(c.Param()); }),
    Callee(NotifyId::CheckForAliControllerFailure, kDispatch, P::CardIndexByte, "SwitchAliController",
           [](const SNotificationCall& c) {
               const uint8_t cardIndex = Byte(c.Param(), 0);
               // Both tests must pass: this position has the controlling role, and the index
               // belongs to a QTI card. Other positions ignore the notice and do not switch the
               // controller themselves.
               if (ThePositionState().IsScpOrTemporaryScp() &&
                   IsType(TheCardTable().GetCard(cardIndex), {kCardTypeQti})) {
                   c.targets.SwitchAliController(cardIndex);
               }
           }),
    Callee(NotifyId::SetAliControllerAddresses, kDispatch, P::CardHighWord, "SetAliControllers",
           [](const SNotificationCall& c) { c.targets.SetAliControllers(HighWord(c.Param()), c.Param()); }),
    Callee(NotifyId::SendAliControllerAddr, kDispatch, P::Value, "SendAliControllersTo",
           [](const SNotificationCall& c) { c.targets.SendAliControllersTo(c.Param()); }),
    Callee(NotifyId::AliModemStatus, kDispatch, P::FourBytes, "UpdateAliLinkErrors",
           [](const SNotificationCall& c) {
               const intptr_t p = c.Param();
               // The bytes are handed over from the highest to the lowest: 0x04030201 arrives as
               // 4, 3, 2, 1. All four have the same type, so swapped arguments would still
               // compile.
               c.targets.UpdateAliLinkErrors(Byte(p, 3), Byte(p, 2), Byte(p, 1), Byte(p, 0));
           }),
    Handler(NotifyId::Click, kDispatch, P::PointXY, "OnScreenSaverInput", kScreenSaverInput),
    Handler(NotifyId::Move, kDispatch, P::None, "OnScreenSaverInput", kScreenSaverInput),
    Handler(NotifyId::RightClick, kDispatch, P::None, "OnScreenSaverInput", kScreenSaverInput),
    Notify(NotifyId::AbandonedCallData, P::Record, 129,
           [](const SNotificationCall& c) {
               // The whole record, so that its readers know where it ends.
               if (const auto* data = c.notification.PayloadAs<SAbandonedCallData>()) {
                   // The address of the payload travels as the second value. It is good only as
                   // long as the payload exists, so a handler that keeps the data must copy the
                   // record.
                   ToType(c.route.code, 33, reinterpret_cast<intptr_t>(data));
               }
           }),
    Handler(NotifyId::AddServerErrorMessage, kDispatch, P::CardHighWord, "OnAddServerError",
            [](const SNotificationCall& c) { c.serverLink.OnAddServerError(c.Param()); }),
    Handler(NotifyId::RemoveServerErrorMessage, kDispatch, P::CardHighWord, "OnRemoveServerError",
            [](const SNotificationCall& c) { c.serverLink.OnRemoveServerError(c.Param()); }),
    Handler(NotifyId::RemoveAllCardErrors, kDispatch, P::CardIndexByte, "OnRemoveAllCardErrors",
            [](const SNotificationCall& c) { c.serverLink.OnRemoveAllCardErrors(c.Param()); }),
    Handler(NotifyId::RequestProgData, kDispatch, P::None, "OnRequestProgData",
            [](const SNotificationCall& c) { c.serverLink.OnRequestProgData(); }),
    Handler(NotifyId::NetworkDownloadComplete, kDispatch, P::None, "OnNetworkDownloadComplete",
            [](const SNotificationCall& c) { c.serverLink.OnNetworkDownloadComplete(); }),
    Handler(NotifyId::NetworkRestartPosition, kDispatch, P::None, "OnRestartRequest", kRestartRequest),
    Handler(NotifyId::BecameTscp, kDispatch, P::None, "OnBecameTscp",
            [](const SNotificationCall& c) { c.serverLink.OnBecameTscp(); }),
    Handler(NotifyId::StartE911Utility, kDispatch, P::Value, "OnStartE911Utility",
            [](const SNotificationCall& c) { c.frame.OnStartE911Utility(c.Param()); }),
    Handler(NotifyId::E911TestCall, kDispatch, P::LineKey, "OnE911TestCall",
            [](const SNotificationCall& c) { c.serverLink.OnE911TestCall(c.Param()); }),
    Handler(NotifyId::UpdateSelectedStatus, kDispatch, P::None, "OnUpdateSelectedStatus",
            [](const SNotificationCall& c) { c.channels.OnUpdateSelectedStatus(); }),
    Notify(NotifyId::SiteInformationReady, P::Record, 154, kServerPage),
    Notify(NotifyId::CallNotesReady, P::Record, 156, kServerPage),
};

// The rows before this one hold 0, 1041 and 1042, which lie outside the range and are found by a
// search. Another such id needs its row placed before the range and this number raised.
constexpr size_t kFirstRangeRow = 3;
constexpr uint32_t kFirstRangeId = 32769;
// Must move with the last row when ids are added at the end.
constexpr uint32_t kLastRangeId = 32941;

constexpr bool RangeIsWhole() {
    // The range has 173 ids, so with the three rows before it the table must have 176. A missing
    // or additional row fails here.
    if (kRoutes.size() != kFirstRangeRow + (kLastRangeId - kFirstRangeId + 1)) {
        return false;
    }
    for (size_t i = kFirstRangeRow; i < kRoutes.size(); ++i) {
        // Row 3 must be 32769 and row 175 must be 32941. With the size already checked, this also
        // rules out duplicates and rows in the wrong order.
        if (kRoutes[i].id != kFirstRangeId + (i - kFirstRangeRow)) {
            return false;
        }
    }
    return true;
}
// The lookup below relies on this and does not compare the id again, so a misplaced row would
// quietly run another id's action. The check stops the build instead.
static_assert(RangeIsWhole(), "the route table holds every id of its range once, in order");

}  // namespace

std::span<const SNotificationRoute> NotificationRoutes() {
    // The span points at the constant table itself, so it stays valid for the whole run and
    // nothing is copied.
    return kRoutes;
}

const SNotificationRoute* FindNotificationRoute(uint32_t id) {
    if (id >= kFirstRangeId && id <= kLastRangeId) {
        // The position follows from the id alone: 32775 is 6 past the first, which gives row 9.
        // Ids without a meaning also return a row here, one that passes them on.
        return &kRoutes[kFirstRangeRow + (id - kFirstRangeId)];
    }
    // Three rows are few enough to compare one by one. An id of 0 is a real entry and is found
    // here.
    for (size_t i = 0; i < kFirstRangeRow; ++i) {
        if (kRoutes[i].id == id) {
            return &kRoutes[i];
        }
    }
    // Null means that the table does not know the id, which is different from a row that leaves it
    // unhandled. Callers must test for it.
    return nullptr;
}

std::string_view NotificationRouteName(uint32_t id) {
    // The name does not come from the table, so an id is looked up here whether or not it has a
    // row.
    return NotificationName(id);
}
