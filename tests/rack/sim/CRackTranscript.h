#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string_view>

// The rack's record of every packet it takes from or gives to a position,
// one line each, written through at once so a test may read it while the
// rack runs:
//
//   0:2 -> FF FE FF FE 8E 00 00      from the position whose PIC is at 0:2
//   0:2 <- FF FE FF FE 8E 08 06 ...  to that position
//
// and notes of the rack's own, starting with "# ".
class CRackTranscript {
public:
    CRackTranscript() = default;
    // False when the file cannot be created.
    bool Open(const std::filesystem::path& path);
    bool IsOpen() const { return m_file.is_open(); }

    void Packet(uint16_t positionPic, bool toPosition, std::span<const uint8_t> packet);
    void Note(std::string_view text);

    // The line Packet writes.
    static std::string PacketLine(uint16_t positionPic, bool toPosition, std::span<const uint8_t> packet);
    // "FF FE FF FE 8E 00 00": upper-case hexadecimal bytes, one blank apart.
    static std::string HexBytes(std::span<const uint8_t> bytes);

private:
    std::ofstream m_file;
};
