#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/CardPacket.h"
#include "runtime/core/device/CardConversions.h"
#include "runtime/core/threads/CPacketRing.h"
#include "runtime/core/threads/CTimedObj.h"

class CData;
class CCardData;
class CKelvoThread;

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

    // Makes a packet built as a value the current packet, as NewPacket does
    // for one built in place; returns its buffer.
    uint8_t* TakePacket(const CCardPacket& packet);
    uint8_t* BuildPacketHeader(uint16_t destination, uint8_t opcode, uint8_t subtype, uint16_t length);
    void SetPacketLength(uint16_t length);
    void ResetPacketBuffer(size_t n);
    // Remembers the opcode and sub-type of an inbound packet; returns the sub-type.
    uint8_t TakeRxPacketType(std::span<const uint8_t> packet);

    uint8_t* GetCurrentPacket() const { return m_pCurrentPacket; }
    uint8_t* GetPacketBuffer() { return m_packet.Data(); }
    uint8_t GetRxOpcode() const { return m_byRxOpcode; }
    uint8_t GetRxSubtype() const { return m_byRxSubtype; }

    CData* m_pFunctionData = nullptr;  // not owned; null in a local sending object

protected:
    uint8_t m_byRxOpcode = 0;
    uint8_t m_byRxSubtype = 0;
    uint8_t* m_pCurrentPacket = nullptr;
    CCardPacket m_packet;
};

// The application's first transmit thread, which serves the main thread.
void SetFirstTransmitThread(CKelvoThread* thread);
CKelvoThread* GetFirstTransmitThread();

// Bytes 2-3; 0xFFFD and 0xFFFE whole, any other value cut to its low 12 bits.
uint16_t GetPacketSource(std::span<const uint8_t> packet);
uint16_t CardDataAddress(const CCardData& card);
uint16_t CardSubAddress(const CCardData& card, int subIndex);
int CardTypeToHardwareId(int cardType);
uint16_t PutCardIdInAddress(int cardType, uint16_t address);
// The header into a caller's buffer (note: source before destination);
// bytes 5 and 6 carry no length.
void WritePacketHeader(std::span<uint8_t, CardPacket::kHeaderSize> header, uint16_t source,
                       uint16_t destination, uint8_t opcode, uint8_t subtype);

// Packet fields, every 16-bit value high byte first.
void PutWordBE(std::span<uint8_t, 2> position, uint16_t value);
void PutWords3BE(std::span<uint8_t, 6> position, uint16_t a, uint16_t b, uint16_t c);
// a0, b0, a1, b1, c.
void PutWordPairsBE(std::span<uint8_t, 10> position, uint16_t a0, uint16_t a1, uint16_t b0, uint16_t b1,
                    uint16_t c);
uint16_t LevelToAmplitude19(float db);
uint16_t LevelToAmplitude39(float db);
uint16_t SecondsToMs(float seconds);
void PutToneRecord(std::span<uint8_t, 6> position, float hz, float db, float seconds);
void PutToneField(std::span<uint8_t, 3> field, float hz);
void PutDtmfField(std::span<uint8_t, 4> field, std::string_view digits);
