#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The boot loader of one card of the rack, as the software download meets
// it (opcode 0xC0): 192/0 erases the flash and is answered 192/1 after the
// erase time (or 192/6, 192/7 when the script makes the main or boot
// segment fail); each batch of records (192/2 text lines, 192/9 19-byte,
// 192/10 banked 20-byte records) is checked and programmed, and answered
// 192/3, or 192/5 after the batch with the end flag, or 192/4 (NAK) for a
// record that is malformed, has a wrong checksum, comes before an erase or
// is the one the script refuses. The image is kept per bank (1 for the
// main file and the unbanked formats, 0 for the CPLD/DSP file) as flash
// keeps it: erased bytes read 0xFF and programming only clears bits.
class CRackBootLoader {
public:
    enum class EEraseFail { none, main, boot };

    struct SAnswer {
        uint8_t subType = 0;
        uint32_t delayMs = 0;
    };

    // What the scripts set: the erase time, an erase that fails, and the
    // record (counted from 1 after each erase) that is refused; 0 none.
    uint32_t m_nEraseMs = 0;
    EEraseFail m_eEraseFail = EEraseFail::none;
    uint32_t m_nNakRecord = 0;

    // The answer to a download packet's sub-type and payload; nothing for a
    // packet the loader does not answer (its own answers' sub-types).
    std::optional<SAnswer> Receive(uint8_t subType, std::span<const uint8_t> payload);

    // The programmed bytes of a bank by address (bytes never programmed are
    // absent).
    const std::map<uint16_t, uint8_t>& Image(uint8_t bank) const;
    // The bank's image as runs of consecutive addresses: "0100: 21 46 ..."
    // one per run.
    std::vector<std::string> ImageRuns(uint8_t bank) const;
    // The banks programmed since the erase, and whether the end flag came.
    std::vector<uint8_t> Banks() const;
    bool Complete() const { return m_bComplete; }
    uint32_t Erases() const { return m_nErases; }

private:
    // Programs one record: false when it is refused.
    bool Program(uint8_t bank, std::span<const uint8_t> record);
    bool ProgramText(std::span<const uint8_t> text, size_t lines);
    // Programs bytes from an address on: each keeps only the bits both the
    // flash and the byte have set.
    void Write(uint8_t bank, uint16_t address, std::span<const uint8_t> data);

    std::map<uint8_t, std::map<uint16_t, uint8_t>> m_images;
    bool m_bErased = false;
    bool m_bComplete = false;
    uint32_t m_nRecords = 0;  // records taken since the erase
    uint32_t m_nErases = 0;
};
