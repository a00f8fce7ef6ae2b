#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "model/FunctionTypeIds.h"
#include "model/OperatorMessageIds.h"
#include "runtime/core/cards/CRtTrcInfo.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/core/TransmitRequestState.h"

class CCardArray;
class CCardDef;
class CRtTrcInfo;

// Base of the keys that key and unkey radio channels (Transmit, channel
// cell, Base Intercom, Alert, EIP Alert, Monitor). It holds the one
// keying algorithm they share: a channel's transmit state lives in its
// runtime TRC (request state, released flag, owner, EIP owner, unkey time),
// the position's transmit owner and transmit count are kept beside it, and
// the card's busy reports move the request on. Several channels (the
// selected ones) are keyed by one combined list transmit packet.
//
// Request states of a channel: 0 idle; 1 unkey sent; 2 key sent, waiting
// for the card's busy report; 4 keyed (busy from this position); 32 and 64
// encoder page and live DTMF transmits; 512 key sent for the phone patch.
//
// A derived handler's PrepareCommand(cardIndex, keyFlag) builds the key or
// unkey packet for the TRC at that card index (cage * 16 + slot) in the
// handler's own buffer, and GetCommandLength(keyFlag) gives its byte size,
// header included. Main thread only; the TRC's fields are read and written
// through its own lock.
class CTransmitBaseHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CTransmitBaseHndlr)
public:
    // Request states, as the tests and the family's callers name them.
    static constexpr int32_t kIdle = TransmitRequestState::Idle;
    static constexpr int32_t kUnkeySent = TransmitRequestState::UnkeySent;
    static constexpr int32_t kKeySent = TransmitRequestState::KeySent;
    static constexpr int32_t kKeyed = TransmitRequestState::Keyed;
    static constexpr int32_t kEncoderPage = TransmitRequestState::EncoderPage;
    static constexpr int32_t kLiveDtmf = TransmitRequestState::LiveDtmf;
    static constexpr int32_t kPhonePatchKeySent = TransmitRequestState::PhonePatchKeySent;
    // A press this soon after the last accepted one is dropped silently.
    static constexpr uint32_t kPressGuardMs = 250;
    // A key this soon after an unconfirmed unkey is refused (210).
    static constexpr uint32_t kUnkeySettleMs = 1000;

    // The list transmit packet: opcode 12 to every card, a count byte, then
    // 8 entries of 30 bytes, each one channel's complete packet.
    static constexpr size_t kListEntries = 8;
    static constexpr size_t kListEntrySize = 30;
    static constexpr uint16_t kListPayloadSize = 1 + kListEntries * kListEntrySize;

    // Operator messages of the family.
    static constexpr int kMsgTransmitAccepted = OperatorMessageId::SelectedTakenOverMany;

    // The transmit key's function type, as callers outside the family name it.
    static constexpr int kTypeTransmit = FunctionTypeId::Transmit;

    // Caption status and status bar panes of the transmit count.
    static constexpr int kCaptionStatusFcc = 59;
    static constexpr uint32_t kPaneTransmitCount = 32776;
    static constexpr uint32_t kPaneTransmitEnd = 32794;

    CTransmitBaseHndlr();
    // Clears the position's transmit owner when it is this handler and
    // takes this handler out of every TRC as transmit or EIP owner. A key
    // whose press still holds a channel on first unkeys it (see
    // ReleaseHeldTransmit).
    ~CTransmitBaseHndlr() override;

    // The key handler checks, then (for press modes other than 0 and -1) a
    // press within 250 ms of the last accepted one is refused silently. A
    // refused release still shows the key released (on flag 0, view up).
    int CanPress(int& event) override;
    // The channel's pending key may go: TransmitOnChannel(card, key, no
    // count, send), while the key is still held; a key let go of meanwhile
    // gives up the channel instead.
    void OnTransmitRequest(CCardDef* trc) override;

    // Keys (keyFlag 1) or unkeys one channel for this handler; with count
    // the transmit count and caption follow, with hold the packet is built
    // but not sent (for a list transmit). 1 when done.
    virtual int TransmitOnChannel(CCardDef* card, int keyFlag, int count, int hold);
    // The size, header included, of the packet PrepareCommand builds.
    virtual int GetCommandLength(int keyFlag);

    // Keys or unkeys every channel of the list (the selected channels):
    // one channel directly, several in one list transmit packet.
    int TransmitOnChannels(CCardArray& list, int keyFlag, int count, int preTested);

    // The operator message code for a transmit by the handler (0 go ahead;
    // 102 also accepts). For a key bound to the selected channels (or a
    // handler without function data) the list is filled with them.
    static int GetTransmitCode(int pressMode, CTransmitBaseHndlr* handler, CCardArray* list);
    // 1 for codes 0 and 102; the code is shown when asked (an accepted
    // one once the press flow has sent its packet).
    static int AcceptCode(int code, int show);

    // The unkey packet (opcode 0, 3 bytes: priority flag, 0, audio slot)
    // for the TRC in this handler's buffer; 0 (nothing built) when the
    // channel's request state is 0.
    int BuildUnkeyPacket(CCardDef* card, uint8_t audioSlot);
    // Key: this handler owns the channel, released flag 0, request state
    // 512 (phone patch) or 2. Unkey: state 1, released, no owner, unkey
    // time now. Then the backup card gets the same.
    void SetChannelTransmitState(int keyFlag, CCardDef* card, int phonePatch);
    // Key: the transmit count grows by n (wrapping past 9999) and the
    // status bar shows it; with a card the caption shows "FCC: " and the
    // name of the channel's current frequency. Unkey: status bar end and
    // the caption status removed.
    static void UpdateTransmitCount(int keyFlag, int n, CCardDef* card);

    // "Channel Busy" for the TRC at the card index: the channel's keys
    // follow and the request state moves on.
    static void UpdateChannelTransmitState(uint16_t cardIndex);
    // Only the busy event of the channel (kinds 0 and 4).
    static void NotifyChannelBusy(uint16_t cardIndex);
    // A busy-list report: card index in bits 0-15, frequency in bits 16-29,
    // bit 30 the local (1) or cross (0) busy map, bit 31 busy.
    static void NotifyBusyGroup(uint32_t value);
    // While a phone patch is on and the card (or its backup) is its TRC,
    // asks the main frame to let the phone patch key it again (1042).
    static void RequestPhonePatchRekey(CCardDef* card);
    // More than 1000 ms since the card's unkey, or the tick count wrapped.
    static bool IsUnkeySettled(CCardDef* card);

    // Non-null and of type 59, or without function data.
    static bool IsTransmitKeyHndlr(const CKeyPressHndlr* handler);
    // An Alert key whose button operation is "Timed-Toggle".
    static bool IsTimedToggleAlert(const CKeyPressHndlr* handler);
    static bool IsIntercomHndlr(const CKeyPressHndlr* handler);
    static bool IsEipAlertHndlr(const CKeyPressHndlr* handler);
    static bool IsMonitorHndlr(const CKeyPressHndlr* handler);

    // The TRC at a card index; null when the index holds no TRC.
    static CRtTrcInfo* TrcAt(uint16_t cardIndex);
    // The card index (cage * 16 + slot) of a card.
    static uint16_t CardIndexOf(const CCardDef* card);
    // The priority transmit flag of the position (0 or 1).
    static uint8_t PriorityFlag();
    // The audio slot of this position (slot 1 of the own position card).
    static uint8_t OwnAudioSlot();

    // The tick of the last accepted press.
    uint32_t GetLastPressTick() const { return m_dwLastPress; }

protected:
    // The key shown released: on flag 0, key view state 0.
    void ShowKeyReleased();
    // Unkeys every channel this handler still holds keyed (request state
    // 2, 4 or 512 with this handler as owner) with the unkey packet, then
    // marks it unkeyed; only for a key on a screen (a keyless handler, such
    // as a control command's, leaves the channel to the command that
    // releases it). The destructor calls it; a derived key that holds
    // something else on (a tone, a monitor) sends its own off command in
    // its own destructor first.
    void ReleaseHeldTransmit();

    // Tells the telephone lines that this handler keys (1) or unkeys (0):
    // they mute the line microphones or key the conference channels. Within
    // one key event (see CKeyEventTold) they hear it once, however many
    // channels the event keys; the answer is 1 when the conference took the
    // transmit, 0 otherwise or when already told.
    int TellTransmitKey(int keyFlag);

    // While alive, the handler's key event is under way: the first
    // TellTransmitKey of the event reaches the telephone lines, later ones
    // do not. Nested events keep the outer event's record.
    class CKeyEventTold {
    public:
        explicit CKeyEventTold(CTransmitBaseHndlr& handler);
        ~CKeyEventTold();
        CKeyEventTold(const CKeyEventTold&) = delete;
        CKeyEventTold& operator=(const CKeyEventTold&) = delete;

    private:
        CTransmitBaseHndlr& m_handler;
        bool m_bOuter;
    };

private:
    uint32_t m_dwLastPress = 0;
    bool m_bPressSeen = false;
    bool m_bInKeyEvent = false;
    bool m_bTransmitKeyTold = false;
};
