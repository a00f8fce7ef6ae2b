/*
 * Appends values to one growing byte vector, lowest byte first. Wider integers are split into
 * narrower calls that end in Byte, reals go through their bit pattern, and texts and byte blocks
 * are copied as they stand. The calls return the builder, so a fixture chains them in layout
 * order.
 */
#include "tests/support/CByteBuilder.h"

#include <bit>

CByteBuilder& CByteBuilder::Byte(uint8_t v) {
    m_bytes.push_back(v);
    return *this;
}

CByteBuilder& CByteBuilder::Word(uint16_t v) {
    return Byte(static_cast<uint8_t>(v)).Byte(static_cast<uint8_t>(v >> 8));
}

CByteBuilder& CByteBuilder::DWord(uint32_t v) {
    return Word(static_cast<uint16_t>(v)).Word(static_cast<uint16_t>(v >> 16));
}

CByteBuilder& CByteBuilder::Float(float v) {
    return DWord(std::bit_cast<uint32_t>(v));
}

CByteBuilder& CByteBuilder::Double(double v) {
    const auto bits = std::bit_cast<uint64_t>(v);
    return DWord(static_cast<uint32_t>(bits)).DWord(static_cast<uint32_t>(bits >> 32));
}

CByteBuilder& CByteBuilder::String(std::string_view text) {
    // The prefix grows with the length: up to 254 characters take one byte, 300 gives FF 2C 01,
    // and from 65534 on FF FF FF comes before a DWORD.
    if (text.size() < 255) {
        Byte(static_cast<uint8_t>(text.size()));
    } else if (text.size() < 0xFFFE) {
        Byte(0xFF).Word(static_cast<uint16_t>(text.size()));
    } else {
        Byte(0xFF).Word(0xFFFF).DWord(static_cast<uint32_t>(text.size()));
    }
    return Raw(text);
}

CByteBuilder& CByteBuilder::Raw(std::string_view bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

CByteBuilder& CByteBuilder::Bytes(const std::vector<uint8_t>& bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

CByteBuilder& CByteBuilder::NewClass(std::string_view className, uint16_t schema) {
    // The name follows without a terminator, so a five-letter one makes a header of 11 bytes.
    return Word(0xFFFF).Word(schema).Word(static_cast<uint16_t>(className.size())).Raw(className);
}

CByteBuilder& CByteBuilder::DataBlock(uint16_t mask, uint16_t subIndex, uint16_t bindingKind,
                                      uint16_t assignableChannel, uint16_t typeId, uint16_t cardType,
                                      uint16_t cage, uint16_t slot) {
    // 24 bytes in all; the two DWORDs are fixed and the rest comes from the parameters.
    return DWord(3)
        .Word(mask)
        .Word(subIndex)
        .Word(bindingKind)
        .Word(assignableChannel)
        .Word(typeId)
        .DWord(1)
        .Word(cardType)
        .Word(cage)
        .Word(slot);
}
