#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/core/CPacketRing.h"
#include "runtime/core/CTimedObj.h"
#include "runtime/core/cards/CardConversions.h"

class CData;
class CCardData;
class CKelvoThread;

// Card packet header (every 16-bit field high byte first):
//   0-1 destination, 2-3 source, 4 opcode,
//   5 sub-type in bits 7-3 and payload length bits 10-8 in bits 2-0,
//   6 payload length bits 7-0, then the payload from byte 7.
// A whole packet is at most 255 bytes, so the payload is at most 248.
constexpr uint16_t kAddrLocalCic = 0xFFFE;
constexpr uint16_t kAddrOwnPosition = 0xFFFD;
constexpr uint16_t kAddrAllCards = 0xFFFF;
constexpr uint16_t kAddrAllPositions = 0x8000;

// Base of every run-time handler: owns one packet buffer, writes the
// header and hands the finished packet to the transmit thread of the
// calling thread. A plain object on the stack sends single packets.
class CFunctionHndlr : public CTimedObj {
    DECLARE_SERIAL_CLASS(CFunctionHndlr)
public:
    CFunctionHndlr();

    // Builds the handler's command packet; the base drops the current packet
    // and returns 1.
    virtual int PrepareCommand(int a, int b);
    // Sends the current packet through the transmit thread of `thread` (the
    // calling thread when null): the main thread and workers without one use
    // the application's first transmit thread. 0 without a current packet.
    virtual int SendCommands(CKelvoThread* thread = nullptr);
    // A packet to the card index of `card` (or of the function data's card).
    virtual uint8_t* NewPacket(uint8_t opcode, uint8_t subtype, uint16_t length,
                               const CCardData* card = nullptr);
    // A packet to the given 16-bit destination.
    virtual uint8_t* NewPacketTo(uint16_t destination, uint8_t opcode, uint8_t subtype, uint16_t length);

    uint8_t* BuildPacketHeader(uint16_t destination, uint8_t opcode, uint8_t subtype, uint16_t length);
    void SetPacketLength(uint16_t length);
    void ResetPacketBuffer(size_t n);
    // Remembers the opcode and sub-type of an inbound packet; returns the sub-type.
    uint8_t TakeRxPacketType(const uint8_t* packet);

    uint8_t* GetCurrentPacket() const { return m_pCurrentPacket; }
    uint8_t* GetPacketBuffer() { return m_packet.data(); }
    uint8_t GetRxOpcode() const { return m_byRxOpcode; }
    uint8_t GetRxSubtype() const { return m_byRxSubtype; }

    CData* m_pFunctionData = nullptr;  // not owned; null in a local sending object

protected:
    uint8_t m_byRxOpcode = 0;
    uint8_t m_byRxSubtype = 0;
    uint8_t* m_pCurrentPacket = nullptr;
    std::array<uint8_t, kMaxPacketSize> m_packet{};
};

// A packet processor driven by its owning worker's run loop.
class CProcessHndlr : public CFunctionHndlr {
    DECLARE_SERIAL_CLASS(CProcessHndlr)
public:
    explicit CProcessHndlr(CKelvoThread* owner = nullptr) : m_pOwner(owner) {}

    // One step of the owning thread's work; the base suspends the owner
    // (a post resumes it).
    virtual void ProcessStep();

    // Hands a packet to the owning thread's transmit thread.
    int QueuePacket(std::span<const uint8_t> packet);
    int IsOutputQueueEmpty() const;
    int IsInputQueueEmpty() const;
    // The owner's next inbound packet, or null.
    const uint8_t* DequeuePacket();
    int IsNotPaused() const;

    CKelvoThread* GetOwner() const { return m_pOwner; }
    void SetOwner(CKelvoThread* owner) { m_pOwner = owner; }

private:
    CKelvoThread* m_pOwner;
};

// The application's first transmit thread, which serves the main thread.
void SetFirstTransmitThread(CKelvoThread* thread);
CKelvoThread* GetFirstTransmitThread();

uint8_t GetPacketSubtype(const uint8_t* packet);
// Bytes 2-3; 0xFFFD and 0xFFFE whole, any other value cut to its low 12 bits.
uint16_t GetPacketSource(const uint8_t* packet);
// 1 when the low 12 bits are 0xFFE or 0xFFD or name a card of the card table.
int IsValidPacketSource(uint16_t address);
uint16_t CardDataAddress(const CCardData& card);
uint16_t CardSubAddress(const CCardData& card, int subIndex);
int CardTypeToHardwareId(int cardType);
uint16_t PutCardIdInAddress(int cardType, uint16_t address);
// The header into a caller's buffer (note: source before destination);
// bytes 5 and 6 carry no length.
void WritePacketHeader(uint8_t* buffer, uint16_t source, uint16_t destination, uint8_t opcode,
                       uint8_t subtype);

void PutWordBE(uint8_t* position, uint16_t value);
void PutWords3BE(uint8_t* position, uint16_t a, uint16_t b, uint16_t c);
void PutWordPairsBE(uint8_t* position, uint16_t a0, uint16_t a1, uint16_t b0, uint16_t b1, uint16_t c);
uint16_t LevelToAmplitude19(float db);
uint16_t LevelToAmplitude39(float db);
uint16_t SecondsToMs(float seconds);
void PutToneRecord(uint8_t* position, float hz, float db, float seconds);
void PutToneField(uint8_t* field, float hz);
void PutDtmfField(uint8_t* field, std::string_view digits);
