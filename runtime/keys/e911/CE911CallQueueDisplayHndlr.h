#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/FunctionTypeIds.h"
#include "model/HandlerEvents.h"
#include "runtime/keys/core/CKeyPressHndlr.h"
#include "runtime/keys/e911/CE911RingBackCall.h"

class CAliListView;
class CE911CallQueueDisplay;
class CPhoneLine;

// The E911 Call Queue Display key: one queue of its group's E911 calls
// (ringing, on hold or dropped) in its list view, each row with the
// caller's ALI fields. The main frame's line events fill and empty the
// queues; the group's command keys answer the selected call, ring a dropped
// caller back, clear a dropped call at every position and reload the
// dropped calls from the network server.
class CE911CallQueueDisplayHndlr : public CKeyPressHndlr {
    DECLARE_SERIAL_CLASS(CE911CallQueueDisplayHndlr)
public:
    static constexpr int kFunctionType = FunctionTypeId::E911CallQueueDisplay;

    // Events of the function type (value: a line key, a group, a packet or
    // a record).
    static constexpr int kEventLineStatus = PhoneEvent::LineStatus;
    static constexpr int kEventOnLineHere = PhoneEvent::LineOnline;
    static constexpr int kEventIdle = PhoneEvent::LineIdle;
    static constexpr int kEventOnHold = PhoneEvent::LineHold;
    static constexpr int kEventOnLineElsewhere = PhoneEvent::OnLineElsewhere;
    static constexpr int kEventAliData = PhoneEvent::AliData;
    static constexpr int kEventAniReceived = PhoneEvent::AniReceived;
    static constexpr int kEventAbandoned = PhoneEvent::Abandoned;
    static constexpr int kEventClearSelected = PhoneEvent::ClearSelected;
    // Value: a clear command packet in a whole packet buffer (source: the
    // display key that sent it), or 0 from the main frame for the packets
    // received from other positions.
    static constexpr int kEventClearDropped = PhoneEvent::ClearDropped;
    static constexpr int kEventAnswerSelected = PhoneEvent::AnswerSelected;
    // Source: the ring-back key's function data.
    static constexpr int kEventRingBack = PhoneEvent::RingBack;
    static constexpr int kEventRefreshDropped = PhoneEvent::RefreshDropped;
    // Value: a const SAbandonedCallData* (the server's datagram, whole).
    static constexpr int kEventServerRecord = PhoneEvent::ServerRecord;

    // The first column of a row is read within this many bytes (terminator
    // included) when a call is cleared or rung back, and the line name
    // within 16 when it is answered.
    static constexpr size_t kNumberSize = 36;
    static constexpr size_t kLineNameSize = 16;

    // Forgets a pending ring back.
    void InitHandler() override;
    int OnNotify(int functionType, intptr_t event, intptr_t value, const void* source) override;

    // A row for the line in the hold or dropped queue, with the time text
    // in its time column, and the line's ALI fields.
    void AddQueueRow(CPhoneLine& line, std::string_view timeText);

    const CE911RingBackCall& GetRingBack() const { return m_ringBack; }

private:
    const CE911CallQueueDisplay* Data() const;
    CAliListView* List() const;
    bool IsOwnGroup(intptr_t group) const;
    int QueueType() const;

    void OnLineEvent(int event, CPhoneLine& line);
    void DeleteLineRows(const CPhoneLine& line);
    void ClearSelected();
    void ClearNumber(std::span<const uint8_t> packet);
    void DrainReceivedClears();
    void AnswerSelected();
    // Whether another ringing or hold queue of this key's group has a row
    // selected.
    bool GroupHasSelectedCall() const;
    void RingBackSelected(const void* source);
    void ContinueRingBack(uint16_t lineKey);
    void RefreshDropped();
    void LoadServerRecord(std::span<const uint8_t> record);

    CE911RingBackCall m_ringBack;
};
