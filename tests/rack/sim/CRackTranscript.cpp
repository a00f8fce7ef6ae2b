/*
 * Turns packets into lines of hexadecimal text and adds them, or notes, to one output file,
 * flushing after each line. Until Open has succeeded, Packet and Note do nothing.
 */
#include "tests/rack/sim/CRackTranscript.h"

#include "tests/rack/sim/CRackScript.h"

bool CRackTranscript::Open(const std::filesystem::path& path) {
    // An earlier transcript at this path is emptied, so a run starts with no old lines.
    m_file.open(path, std::ios::out | std::ios::trunc);
    return m_file.is_open();
}

void CRackTranscript::Packet(uint16_t positionPic, bool toPosition, std::span<const uint8_t> packet) {
    if (m_file.is_open()) {
        m_file << PacketLine(positionPic, toPosition, packet) << '\n' << std::flush;
    }
}

void CRackTranscript::Note(std::string_view text) {
    if (m_file.is_open()) {
        m_file << "# " << text << '\n' << std::flush;
    }
}

std::string CRackTranscript::PacketLine(uint16_t positionPic, bool toPosition,
                                        std::span<const uint8_t> packet) {
    return CageSlotText(positionPic) + (toPosition ? " <- " : " -> ") + HexBytes(packet);
}

std::string CRackTranscript::HexBytes(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    // Two digits and a blank for each byte, one character more than needed.
    text.reserve(bytes.size() * 3);
    for (const uint8_t byte : bytes) {
        if (!text.empty()) {
            text += ' ';
        }
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}
