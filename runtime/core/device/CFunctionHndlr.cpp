/*
 * Builds card packets in a buffer held by each handler and sends them, and supplies helpers that
 * compute card addresses and write packet fields. NewPacket and NewPacketTo go through
 * BuildPacketHeader to TakePacket, which copies the packet into m_packet and points
 * m_pCurrentPacket at it; the caller fills in the payload and then calls SendCommands. A null
 * m_pCurrentPacket means that there is nothing to send.
 */
#include "runtime/core/device/CFunctionHndlr.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "model/CData.h"
#include "runtime/core/device/CKelvoThread.h"
#include "runtime/core/device/CPacketSender.h"

IMPLEMENT_SERIAL_CLASS(CFunctionHndlr, CTimedObj, 0)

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
    // The pointer serves as a mark here; what is sent is m_packet. It is not cleared afterwards,
    // so another call sends the same packet again.
    if (m_pCurrentPacket == nullptr) {
        return 0;
    }
    return SendCardPacket(m_packet, thread);
}

uint8_t* CFunctionHndlr::NewPacket(uint8_t opcode, uint8_t subtype, uint16_t length, const CCardData* card) {
    // An explicit card wins over the one in the function data. With neither, the packet is
    // addressed to 0.
    if (card == nullptr && m_pFunctionData != nullptr) {
        card = &m_pFunctionData->m_card;
    }
    const uint16_t destination = card != nullptr ? CardDataAddress(*card) : 0;
    return BuildPacketHeader(destination, opcode, subtype, length);
}

uint8_t* CFunctionHndlr::NewPacketTo(uint16_t destination, uint8_t opcode, uint8_t subtype, uint16_t length) {
    return BuildPacketHeader(destination, opcode, subtype, length);
}

uint8_t* CFunctionHndlr::BuildPacketHeader(uint16_t destination, uint8_t opcode, uint8_t subtype,
                                           uint16_t length) {
    return TakePacket(OwnCardPacket(destination, opcode, subtype, length));
}

uint8_t* CFunctionHndlr::TakePacket(const CCardPacket& packet) {
    m_packet = packet;
    // The returned pointer leads into this handler's own buffer, so the next packet built
    // overwrites what it points to.
    m_pCurrentPacket = m_packet.Data();
    return m_pCurrentPacket;
}

void CFunctionHndlr::SetPacketLength(uint16_t length) {
    CardPacket::SetLength(std::span<uint8_t>(m_packet.Data(), CardPacket::kMaxSize), length);
}

void CFunctionHndlr::ResetPacketBuffer(size_t n) {
    // Clears from the start of the buffer, header included, and n is capped at the buffer's size.
    // The cleared buffer then counts as the current packet.
    std::fill_n(m_packet.Data(), std::min(n, CardPacket::kMaxSize), uint8_t{0});
    m_pCurrentPacket = m_packet.Data();
}

uint8_t CFunctionHndlr::TakeRxPacketType(std::span<const uint8_t> packet) {
    m_byRxOpcode = CardPacket::Opcode(packet);
    m_byRxSubtype = CardPacket::SubType(packet);
    return m_byRxSubtype;
}

uint16_t GetPacketSource(std::span<const uint8_t> packet) {
    const uint16_t source = CardPacket::Source(packet);
    if (source == kAddrOwnPosition || source == kAddrLocalCic) {
        return source;
    }
    // Drops the top four bits, where PutCardIdInAddress places the hardware id: 0x3025 becomes
    // 0x0025.
    return source & 0x0FFF;
}

uint16_t CardDataAddress(const CCardData& card) {
    // Sixteen slots to a cage: cage 2, slot 5 gives 0x25. Higher bits of the slot are cut so that
    // they cannot spill into the cage.
    return static_cast<uint16_t>(card.m_wCage * 16 + (card.m_wSlot & 0x0F));
}

uint16_t CardSubAddress(const CCardData& card, int subIndex) {
    // The sub-index starts at bit 8: card 0x25 with sub-index 3 gives 0x325.
    return static_cast<uint16_t>(CardDataAddress(card) + subIndex * 256);
}

// Types 4 and 5 both give id 4, so a card type cannot be recovered from its id.
int CardTypeToHardwareId(int cardType) {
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
    // The id is merged by OR, so the top four bits of the address must be clear beforehand. Type 2
    // has id 3, which turns 0x0025 into 0x3025.
    return static_cast<uint16_t>(address | (CardTypeToHardwareId(cardType) << 12));
}

void WritePacketHeader(std::span<uint8_t, CardPacket::kHeaderSize> header, uint16_t source,
                       uint16_t destination, uint8_t opcode, uint8_t subtype) {
    CardPacket::WriteHeader(header, destination, source, opcode, subtype, 0);
}

void PutWordBE(std::span<uint8_t, 2> position, uint16_t value) {
    PutWord(value, position[0], position[1]);
}

void PutWords3BE(std::span<uint8_t, 6> position, uint16_t a, uint16_t b, uint16_t c) {
    PutWordBE(position.subspan<0, 2>(), a);
    PutWordBE(position.subspan<2, 2>(), b);
    PutWordBE(position.subspan<4, 2>(), c);
}

void PutWordPairsBE(std::span<uint8_t, 10> position, uint16_t a0, uint16_t a1, uint16_t b0, uint16_t b1,
                    uint16_t c) {
    PutWordBE(position.subspan<0, 2>(), a0);
    PutWordBE(position.subspan<2, 2>(), b0);
    PutWordBE(position.subspan<4, 2>(), a1);
    PutWordBE(position.subspan<6, 2>(), b1);
    PutWordBE(position.subspan<8, 2>(), c);
}

// The amplitudes truncate toward zero, keep the low 16 bits and have no
// upper clamp; they are evaluated in single precision.

uint16_t LevelToAmplitude19(float db) {
    // 1.9 dB gives the full 32767 and -18.1 dB a tenth of it, 3276. Above about 7.9 dB the result
    // no longer fits in 16 bits and wraps.
    return static_cast<uint16_t>(TruncateToInt32(32767.0f * std::pow(10.0f, (db - 1.9f) / 20.0f)));
}

uint16_t LevelToAmplitude39(float db) {
    // The same curve with its full value of 32767 at 3.9 dB.
    return static_cast<uint16_t>(TruncateToInt32(32767.0f * std::pow(10.0f, (db - 3.9f) / 20.0f)));
}

uint16_t SecondsToMs(float seconds) {
    // Durations from 65.536 s up wrap: 70 s is 70000 ms and gives 4464.
    return static_cast<uint16_t>(TruncateToInt32(seconds * 1000.0f));
}

void PutToneRecord(std::span<uint8_t, 6> position, float hz, float db, float seconds) {
    PutWords3BE(position, HzToToneCode(hz), LevelToAmplitude19(db), SecondsToMs(seconds));
}

void PutToneField(std::span<uint8_t, 3> field, float hz) {
    // No tone: bit 4 is cleared, and the tone code in the next two bytes stays as it was.
    if (hz <= 0.0f) {
        field[0] = static_cast<uint8_t>(field[0] & ~0x10);
        return;
    }
    field[0] = static_cast<uint8_t>((field[0] & 0x0F) | 0x10);
    PutWordBE(field.subspan<1, 2>(), HzToToneCode(hz));
}

void PutDtmfField(std::span<uint8_t, 4> field, std::string_view digits) {
    if (digits.empty()) {
        field[0] = static_cast<uint8_t>(field[0] & ~0x10);
        return;
    }
    const size_t count = std::min<size_t>(digits.size(), 6);
    // Bits 5 to 7 take the digit count, bit 4 marks the field as used and the low four bits are
    // kept. Three digits give 0x70 in the upper half; the limit of six fits the three count bits.
    field[0] = static_cast<uint8_t>((field[0] & 0x0F) | (count << 5) | 0x10);
    field[1] = field[2] = field[3] = 0;
    for (size_t i = 0; i < count; ++i) {
        uint8_t code = DtmfDigitCode(digits[i]);
        if (i % 2 == 0) {
            code = static_cast<uint8_t>(code << 4);
        }
        // Two digits share a byte, the earlier one in the high half. Of three digits, the first
        // two fill field[1] and the third goes to the high half of field[2].
        field[1 + i / 2] = static_cast<uint8_t>(field[1 + i / 2] | code);
    }
}
