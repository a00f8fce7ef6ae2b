#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "runtime/core/device/CProcessHndlr.h"
#include "runtime/core/status/CStatusPacket.h"
#include "runtime/core/status/CStatusServices.h"

class CCardDef;
class CRtTrcInfo;

// Decodes the status packets the receive thread routes to the status thread
// (opcodes 0x07, 0x0B, 0x20 to 0x5F, 0xE1): checks that a packet comes from
// a known card, updates the runtime card or line object through its locked
// operations and posts the matching internal notification to the main
// frame. It sends the mute list (opcode 91) when a channel changes its busy
// state and, as the controlling position, acknowledges E911 events (opcode
// 163). It keeps nothing between packets.
//
// Every read of a packet is bounded by the packet's own length: a packet
// too short for its row, or whose inner lengths pass its end, is dropped
// without a word.
//
// The operations are kept in source files by concern: the loop and the
// radio, input and position rows (CStatusProcessHndlr.cpp), the ANI
// decoders (CStatusAni.cpp), the channel busy report and its mute list
// (CStatusBusy.cpp) and the telephone and E911 rows (CStatusTelephone.cpp).
class CStatusProcessHndlr : public CProcessHndlr {
public:
    // Payload of the mute list: count, start flag and at most 238 slots.
    static constexpr uint16_t kMuteListLength = 240;
    static constexpr size_t kMuteListSlots = 238;
    // Longest caller number or name, TDD block and channel message kept.
    static constexpr size_t kCallerTextMax = 31;
    static constexpr size_t kTddBlockMax = 79;
    static constexpr size_t kChannelMessageMax = 192;

    // The services must name the position state (std::invalid_argument
    // otherwise): the decoder never runs a position of its own.
    CStatusProcessHndlr(CKelvoThread* owner, CStatusServices services);
    ~CStatusProcessHndlr() override;

    // The thread's step: drains the inbound queue, yields, then waits for
    // the next post.
    void ProcessStep() override;
    // Drains the owner's inbound queue, one packet at a time; a packet taken
    // while the owner is pausing is discarded and the drain ends.
    void ProcessStatusPackets();
    // Handles one packet as the queue gives it (the buffer may be longer
    // than the packet): source check, then the opcode's row.
    void HandlePacket(std::span<const uint8_t> buffer);

    // The source of a packet: 0xFFFD and 0xFFFE whole, else the card index.
    static uint16_t SourceOf(const CStatusPacket& packet);

private:
    void FirstGroup(const CStatusPacket& p, uint16_t s);
    void SecondGroup(const CStatusPacket& p, uint16_t s);

    void CallLight(const CStatusPacket& p, uint16_t s);
    void ExternalInputs(const CStatusPacket& p, uint16_t s);
    void VoterInputs(const CStatusPacket& p, uint16_t s);
    void LocalRelayInputs(const CStatusPacket& p);
    void ChannelMessage(const CStatusPacket& p);
    void Recorder(const CStatusPacket& p);
    void DateAndTime(const CStatusPacket& p);
    void RelayOutputs(const CStatusPacket& p, uint16_t s);
    void PatchGroup(const CStatusPacket& p, uint16_t s);
    void VoterControl(const CStatusPacket& p, uint16_t s);
    void RemoteAssignment(const CStatusPacket& p);
    void Takeover(const CStatusPacket& p);

    // ANI decoding of a TRC (CStatusAni.cpp).
    void Ani(const CStatusPacket& p, uint16_t s);
    void PostAni(CRtTrcInfo& trc, uint16_t s, std::string_view unitId, bool emergency, int sound);

    // Channel busy and the mute list (CStatusBusy.cpp).
    void ChannelBusy(const CStatusPacket& p, uint16_t s);
    void SendMuteList(const CStatusPacket& p, const CCardDef& card);

    // Telephone and E911 (CStatusTelephone.cpp).
    void Telephone(const CStatusPacket& p, uint16_t s);
    void LineEvent(const CStatusPacket& p, uint16_t s);
    void Acknowledge(const CStatusPacket& p, uint16_t s, bool scpFlagSuffices);
    void CallerId(const CStatusPacket& p, uint16_t s);
    void AliData(const CStatusPacket& p);
    void TddBlock(const CStatusPacket& p, uint16_t s);
    void LineEventTime(const CStatusPacket& p);

    // Posts the id with a 32-bit lParam.
    void Post(uint32_t id, uint32_t lParam) const;
    CCardDef* CardOf(uint16_t s) const;
    // The key handler services given, else the running position's installed
    // ones.
    CKeyHandlerHost& KeyHandlers() const;
    // Queues a whole packet in one of the position state's small queues.
    static void QueueWhole(CSmallTSafeMsgQueue& queue, const CStatusPacket& p);

    CStatusServices m_services;
    CNotificationHost* m_pNotifications = nullptr;
    CCardTable* m_pCards;
    CPositionStores* m_pPosition;
    CRtLocalCicInfo* m_pLocalCic;
    CClockSetter* m_pClock = nullptr;
    // What stands in for a service not given (see CStatusServices).
    std::unique_ptr<CKeyHandlerHost> m_installedKeyHandlers;
    std::unique_ptr<CClockSetter> m_ownClock;
};
