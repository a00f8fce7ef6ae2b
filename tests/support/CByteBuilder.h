#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Builds archive bytes by hand for fixtures: every value little-endian, as
// the archive stores it, so a test states the expected layout byte by byte.
class CByteBuilder {
public:
    CByteBuilder& Byte(uint8_t v);
    CByteBuilder& Word(uint16_t v);
    CByteBuilder& DWord(uint32_t v);
    CByteBuilder& Float(float v);
    CByteBuilder& Double(double v);
    // A string with the archive's length prefix.
    CByteBuilder& String(std::string_view text);
    CByteBuilder& Raw(std::string_view bytes);
    CByteBuilder& Bytes(const std::vector<uint8_t>& bytes);
    // A new-class object record header: WORD 0xFFFF, WORD schema, WORD name length, name.
    CByteBuilder& NewClass(std::string_view className, uint16_t schema = 0);
    // The base block of a key function as written (version 3) with a card block.
    CByteBuilder& DataBlock(uint16_t mask, uint16_t subIndex, uint16_t bindingKind,
                            uint16_t assignableChannel, uint16_t typeId, uint16_t cardType = 0,
                            uint16_t cage = 0, uint16_t slot = 0);

    const std::vector<uint8_t>& Get() const { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
};
