#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// A datagram as the companion program writes it: little-endian integers
// and reals, fixed-width NUL-padded texts.
class CDatagramBuilder {
public:
    explicit CDatagramBuilder(int32_t type) { Int(type).Int(0); }
    CDatagramBuilder& Int(int32_t value) {
        for (int i = 0; i < 4; ++i) {
            m_bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i)));
        }
        return *this;
    }
    CDatagramBuilder& Real(double value) {
        const auto bits = std::bit_cast<uint64_t>(value);
        for (int i = 0; i < 8; ++i) {
            m_bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
        }
        return *this;
    }
    // The text in a field of `width` bytes (cut to the width, not terminated then).
    CDatagramBuilder& Text(std::string_view text, size_t width = 14) {
        for (size_t i = 0; i < width; ++i) {
            m_bytes.push_back(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
        }
        return *this;
    }
    CDatagramBuilder& Bytes(size_t count, uint8_t value = 0) {
        m_bytes.insert(m_bytes.end(), count, value);
        return *this;
    }
    // The size written into the header, and the bytes.
    std::vector<uint8_t> Done() const {
        std::vector<uint8_t> bytes = m_bytes;
        const auto size = static_cast<uint32_t>(bytes.size());
        for (int i = 0; i < 4; ++i) {
            bytes[static_cast<size_t>(4 + i)] = static_cast<uint8_t>(size >> (8 * i));
        }
        return bytes;
    }
    // The first `size` bytes only.
    std::vector<uint8_t> Cut(size_t size) const {
        std::vector<uint8_t> bytes = Done();
        bytes.resize(size);
        return bytes;
    }

private:
    std::vector<uint8_t> m_bytes;
};
