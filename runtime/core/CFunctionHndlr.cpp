/*
 * Builds card packets in a handler's own buffer and passes them to a transmit thread, with
 * byte-level helpers that fill and read packet fields. NewPacket or NewPacketTo zeroes the buffer,
 * writes the header and makes it the current packet; the caller then fills the payload, may set
 * the length late through SetPacketLength, and calls SendCommands. CProcessHndlr works on the
 * queues of its owner thread and reports them as empty when it has no owner.
 */
#include "runtime/core/CFunctionHndlr.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "model/CData.h"
#include "runtime/core/CCardTable.h"
#include "runtime/core/CKelvoThread.h"
#include "runtime/core/CPositionState.h"

IMPLEMENT_SERIAL_CLASS(CFunctionHndlr, CTimedObj, 0)
IMPLEMENT_SERIAL_CLASS(CProcessHndlr, CFunctionHndlr, 0)

namespace {
std::atomic<CKelvoThread*> g_firstTransmitThread{nullptr};
}  // namespace

void SetFirstTransmitThread(CKelvoThread* thread) {
    g_firstTransmitThread.store(thread);
}
CKelvoThread* GetFirstTransmitThread() {
    return g_firstTransmitThread.load();
}

CFunctionHndlr::CFunctionHndlr() = default;

int CFunctionHndlr::PrepareCommand(int, int) {
    m_pCurrentPacket = nullptr;
    return 1;
}

int CFunctionHndlr::SendCommands(CKelvoThread* thread) {
    if (m_pCurrentPacket == nullptr) {
        return 0;
    }
    if (thread == nullptr) {
        thread = CKelvoThread::Current();
    }
    // The main thread (and any thread that is not a worker) sends through
    // the first transmit thread; a worker through its own, else the first.
    CKelvoThread* tx = thread != nullptr ? thread->GetTransmitThread() : nullptr;
    if (tx == nullptr) {
        tx = GetFirstTransmitThread();
    }
    if (tx == nullptr) {
        return 0;
    }
    const size_t length = PacketCopyLength(std::span<const uint8_t>(m_packet));
    // The current packet is not dropped here, so another call sends the buffer again.
    return tx->SendPacket(std::span<const uint8_t>(m_packet.data(), length), 10);
}

uint8_t* CFunctionHndlr::NewPacket(uint8_t opcode, uint8_t subtype, uint16_t length, const CCardData* card) {
    if (card == nullptr && m_pFunctionData != nullptr) {
        card = &m_pFunctionData->m_card;
    }
    // With neither a card argument nor function data the destination is 0.
    const uint16_t destination = card != nullptr ? CardDataAddress(*card) : 0;
    return BuildPacketHeader(destination, opcode, subtype, length);
}

uint8_t* CFunctionHndlr::NewPacketTo(uint16_t destination, uint8_t opcode, uint8_t subtype, uint16_t length) {
    return BuildPacketHeader(destination, opcode, subtype, length);
}

uint8_t* CFunctionHndlr::BuildPacketHeader(uint16_t destination, uint8_t opcode, uint8_t subtype,
                                           uint16_t length) {
    ResetPacketBuffer(kMaxPacketSize);
    PutWordBE(&m_packet[0], destination);
    PutWordBE(&m_packet[2], ThePositionState().GetOwnAddress());
    m_packet[4] = opcode;
    m_packet[5] = static_cast<uint8_t>(subtype << 3);
    if (length != 0) {
        SetPacketLength(length);
    }
    return m_packet.data();
}

void CFunctionHndlr::SetPacketLength(uint16_t length) {
    // ORs bits 8-10 in below the sub-type, so they must still be zero from the header: set the
    // length once per packet. 0x123 puts 1 into byte 5 and 0x23 into byte 6.
    m_packet[5] = static_cast<uint8_t>(m_packet[5] | ((length >> 8) & 0x07));
    m_packet[6] = static_cast<uint8_t>(length & 0xFF);
}

void CFunctionHndlr::ResetPacketBuffer(size_t n) {
    // Bytes past n keep their earlier content; an n above the buffer size is cut to it.
    std::fill_n(m_packet.begin(), std::min(n, m_packet.size()), uint8_t{0});
    m_pCurrentPacket = m_packet.data();
}

uint8_t CFunctionHndlr::TakeRxPacketType(const uint8_t* packet) {
    m_byRxOpcode = packet[4];
    m_byRxSubtype = GetPacketSubtype(packet);
    return m_byRxSubtype;
}

void CProcessHndlr::ProcessStep() {
    if (m_pOwner != nullptr) {
        m_pOwner->SuspendThread();
    }
}

int CProcessHndlr::QueuePacket(std::span<const uint8_t> packet) {
    if (m_pOwner == nullptr || m_pOwner->GetTransmitThread() == nullptr) {
        return 0;
    }
    return m_pOwner->GetTransmitThread()->SendPacket(packet, 10);
}

int CProcessHndlr::IsOutputQueueEmpty() const {
    // Having no transmit thread counts as an empty queue, since nothing can be pending there.
    if (m_pOwner == nullptr || m_pOwner->GetTransmitThread() == nullptr) {
        return 1;
    }
    return m_pOwner->GetTransmitThread()->IsTransmitQueueEmpty() ? 1 : 0;
}

int CProcessHndlr::IsInputQueueEmpty() const {
    return (m_pOwner == nullptr || m_pOwner->InboundQueue().IsEmpty()) ? 1 : 0;
}

const uint8_t* CProcessHndlr::DequeuePacket() {
    return m_pOwner != nullptr ? m_pOwner->NextPacket() : nullptr;
}

int CProcessHndlr::IsNotPaused() const {
    return (m_pOwner != nullptr && m_pOwner->m_nPauseFlag.load() == 0) ? 1 : 0;
}

uint8_t GetPacketSubtype(const uint8_t* packet) {
    // The shift drops the length bits: 0x2B is sub-type 5 with length bits 3.
    return static_cast<uint8_t>(packet[5] >> 3);
}

uint16_t GetPacketSource(const uint8_t* packet) {
    const auto source = static_cast<uint16_t>(packet[2] << 8 | packet[3]);
    // Must come before the cut, which would turn 0xFFFE into 0x0FFE. Other sources lose the top
    // four bits that PutCardIdInAddress fills: 0x3025 becomes 0x0025.
    if (source == kAddrOwnPosition || source == kAddrLocalCic) {
        return source;
    }
    return source & 0x0FFF;
}

int IsValidPacketSource(uint16_t address) {
    const uint16_t low = address & 0x0FFF;
    if (low == 0x0FFE || low == 0x0FFD) {
        return 1;
    }
    return TheCardTable().HasCardIndex(low) ? 1 : 0;
}

uint16_t CardDataAddress(const CCardData& card) {
    // Cage 2, slot 5 gives 0x25; the slot is cut to four bits so that it cannot spill into the
    // cage.
    return static_cast<uint16_t>(card.m_wCage * 16 + (card.m_wSlot & 0x0F));
}

uint16_t CardSubAddress(const CCardData& card, int subIndex) {
    // The sub-index lies above the low byte: cage 2, slot 5, sub-index 3 gives 0x0325.
    return static_cast<uint16_t>(CardDataAddress(card) + subIndex * 256);
}

int CardTypeToHardwareId(int cardType) {
    // The mapping cannot be reversed, because types 4 and 5 both give 4.
    switch (cardType) {
        case 2:
            return 3;
        case 3:
            return 2;
        case 5:
            return 4;
        case 8:
            return 5;
        case 9:
            return 8;
        case 10:
            return 9;
        default:
            return cardType;  // 0, 1, 4, 6, 7 and codes above 10 are their own id
    }
}

uint16_t PutCardIdInAddress(int cardType, uint16_t address) {
    // The address must arrive with bits 12-15 clear, as the id is ORed into them: type 8 has id 5,
    // so 0x0025 becomes 0x5025.
    return static_cast<uint16_t>(address | (CardTypeToHardwareId(cardType) << 12));
}

void WritePacketHeader(uint8_t* buffer, uint16_t source, uint16_t destination, uint8_t opcode,
                       uint8_t subtype) {
    PutWordBE(buffer, destination);
    PutWordBE(buffer + 2, source);
    buffer[4] = opcode;
    buffer[5] = static_cast<uint8_t>(subtype << 3);
    buffer[6] = 0;
}

void PutWordBE(uint8_t* position, uint16_t value) {
    PutWord(value, position[0], position[1]);
}

void PutWords3BE(uint8_t* position, uint16_t a, uint16_t b, uint16_t c) {
    PutWordBE(position, a);
    PutWordBE(position + 2, b);
    PutWordBE(position + 4, c);
}

void PutWordPairsBE(uint8_t* position, uint16_t a0, uint16_t a1, uint16_t b0, uint16_t b1, uint16_t c) {
    // The buffer order is a0, b0, a1, b1, c, which differs from the parameter order.
    PutWordBE(position, a0);
    PutWordBE(position + 2, b0);
    PutWordBE(position + 4, a1);
    PutWordBE(position + 6, b1);
    PutWordBE(position + 8, c);
}

// The amplitudes truncate toward zero, keep the low 16 bits and have no
// upper clamp; they are evaluated in single precision.

uint16_t LevelToAmplitude19(float db) {
    // Reaches 32767 at 1.9 dB, and each 20 dB less divides it by ten: -18.1 dB gives about 3276.
    return static_cast<uint16_t>(TruncateToInt32(32767.0f * std::pow(10.0f, (db - 1.9f) / 20.0f)));
}

uint16_t LevelToAmplitude39(float db) {
    return static_cast<uint16_t>(TruncateToInt32(32767.0f * std::pow(10.0f, (db - 3.9f) / 20.0f)));
}

uint16_t SecondsToMs(float seconds) {
    // Fits up to 65.535 seconds; 66 seconds keeps only the low 16 bits of 66000, which is 464.
    return static_cast<uint16_t>(TruncateToInt32(seconds * 1000.0f));
}

void PutToneRecord(uint8_t* position, float hz, float db, float seconds) {
    PutWords3BE(position, HzToToneCode(hz), LevelToAmplitude19(db), SecondsToMs(seconds));
}

void PutToneField(uint8_t* field, float hz) {
    if (hz <= 0.0f) {
        // Clears only the flag in bit 4; the other bits and the tone code bytes stay as they were.
        field[0] = static_cast<uint8_t>(field[0] & ~0x10);
        return;
    }
    field[0] = static_cast<uint8_t>((field[0] & 0x0F) | 0x10);
    PutWordBE(field + 1, HzToToneCode(hz));
}

void PutDtmfField(uint8_t* field, std::string_view digits) {
    if (digits.empty()) {
        field[0] = static_cast<uint8_t>(field[0] & ~0x10);
        return;
    }
    // Three bytes hold two digit codes each, so digits after the sixth are dropped.
    const size_t count = std::min<size_t>(digits.size(), 6);
    // Bits 7-5 take the count, bit 4 flags the field as used and the low four bits are kept: three
    // digits over a zero low half give 0x70.
    field[0] = static_cast<uint8_t>((field[0] & 0x0F) | (count << 5) | 0x10);
    field[1] = field[2] = field[3] = 0;
    for (size_t i = 0; i < count; ++i) {
        uint8_t code = DtmfDigitCode(digits[i]);
        // The first digit of a pair takes the high half of its byte; an odd last digit leaves the
        // low half zero.
        if (i % 2 == 0) {
            code = static_cast<uint8_t>(code << 4);
        }
        field[1 + i / 2] = static_cast<uint8_t>(field[1 + i / 2] | code);
    }
}
