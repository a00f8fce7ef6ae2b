#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/core/status/CNotification.h"

class CAlarmBellNotifyHost;
class CChannelStatusNotifyHost;
class CDispatchFrameHost;
class CNotificationDispatcher;
class CDispatchTargetHost;
class CLoginNotifyHost;
class CPhoneNotifyHost;
class CRecorderNotifyHost;
class CServerLinkNotifyHost;
struct SNotificationRoute;

// The route table of the internal notification ids: for every id the main
// frame receives (0, 1041, 1042 and 32769 to 32941, in id order) how its
// parameter P is read, where the main frame's dispatcher sends it and the
// action that does it. Each id is written here once; the dispatcher only
// looks its row up and runs the action.

// How the parameter of an id is read.
enum class ENotifyParam : uint8_t {
    None,            // no parameter
    Value,           // P as a value
    CardIndex,       // low word: card index (low 12 bits count)
    CardIndexByte,   // byte 0: card index
    CardSubChannel,  // byte 0 card index, bits 16-19 sub-channel
    CardHighWord,    // low word card index (or resource), high word a value
    CardBytes,       // byte 0 card index, byte 2 line or sub-channel, byte 3 group
    HighWord,        // high word: input number or signed value
    LineKey,         // low word: telephone line key
    LineKeyBytes,    // low word line key, byte 2 and byte 3 values
    PointXY,         // x in the high word, y in the low word
    FourBytes,       // bytes 3, 2, 1, 0
    Flag,            // 1 / 0
    VotedMessage,    // bit 31 flag, bits 16-30 value, low word resource
    BusyGroup,       // bits 0-29 channel, bit 30 kind, bit 31 flag
    Record,          // a record carried by value in the notification
    ViewHandle,      // the screen view to focus
};

// One dispatch of a notification: the notification, its row, and the
// callees its action may call.
struct SNotificationCall {
    const CNotification& notification;
    const SNotificationRoute& route;
    CDispatchFrameHost& frame;
    CChannelStatusNotifyHost& channels;
    CPhoneNotifyHost& phone;
    CServerLinkNotifyHost& serverLink;
    CLoginNotifyHost& login;
    CRecorderNotifyHost& recorder;
    CAlarmBellNotifyHost& alarmBell;
    CDispatchTargetHost& targets;
    CNotificationDispatcher& dispatcher;

    uint32_t Id() const { return notification.Id(); }
    intptr_t Param() const { return notification.Param(); }
};

// What the dispatcher does for an id: reads the parameter as the row says
// and makes the id's calls, the first of them with the row's code.
using FNotificationAction = void (*)(const SNotificationCall& call);

// Where the dispatcher sends an id.
enum class ENotifyRoute : uint8_t {
    NotHandled,  // not handled by the main frame: passed on to the caller's own routing
    Nothing,     // handled, nothing is done
    Event,       // NotifyByResource with event `code` on the resource P gives
    Notify,      // NotifyHandlers with function type `code`
    Handler,     // the handler `target` of the main frame (CDispatchFrameHost) or of the
                 // handlers registered with the dispatcher (key layer, server link, login,
                 // recorder, alarm bell)
    Callee,      // the other callee `target` (CDispatchTargetHost) or the dispatcher's own work
};

struct SNotificationRoute {
    uint32_t id;
    // Handled through the main frame's command map (true) or its dispatch
    // override (false); meaningless for NotHandled.
    bool map;
    ENotifyParam param;
    ENotifyRoute route;
    // The event code or function type of the first call (Event, Notify).
    int code;
    // The handler or callee named (Handler, Callee), else empty.
    std::string_view target;
    // The id's calls; null for the ids passed on or claimed (NotHandled,
    // Nothing).
    FNotificationAction action;
};

// Every row, in id order.
std::span<const SNotificationRoute> NotificationRoutes();
// The row of an id; null for an id the table does not hold.
const SNotificationRoute* FindNotificationRoute(uint32_t id);
// The id's name in the id registry (empty when it has none).
std::string_view NotificationRouteName(uint32_t id);
