#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CCardPacket;

// The record format a card's boot loader takes: HEX text lines, 19-byte
// binary records, or 20-byte records with a bank byte (the main file in
// bank 1, the CPLD/DSP file in bank 0).
enum class EDownloadFormat { text, binary, banked };

// The software file names of a card ("trc2.hex"), the second one empty for
// a card with none; both empty for a type that takes no download.
struct SDownloadFiles {
    std::string main;
    std::string second;
};

// One Intel HEX firmware file of a card as the software download streams
// it: read whole and checked before anything reaches the card, then cut
// into the batches of records the boot loader acknowledges one by one.
//
// A file is good when every line before the end record is a data record
// (type 00) of at most 16 bytes, written in hexadecimal digits of either
// case with a right count and checksum, and an end record (type 01) comes;
// blank lines are passed over and nothing after the end record is read.
class CHexDownloadFile {
public:
    static constexpr size_t kMaxTextLines = 5;
    static constexpr size_t kMaxRecords = 12;
    static constexpr size_t kRecordSize = 19;
    static constexpr size_t kBankedRecordSize = 20;
    static constexpr size_t kRecordDataBytes = 16;
    // Payload lengths of the record packets (count and end flag, then the
    // records).
    static constexpr uint16_t kBinaryPacketLength = 2 + kMaxRecords * kRecordSize;
    static constexpr uint16_t kBankedPacketLength = 2 + kMaxRecords * kBankedRecordSize;
    // A card's firmware file is a few hundred kilobytes at most.
    static constexpr size_t kMaxFileBytes = size_t{16} << 20;

    // Where a file is not good: its line (1 for the first) and why; line 0
    // for the file as a whole.
    struct SFault {
        int line = 0;
        std::string why;
    };

    // What one batch took from the file.
    struct SBatch {
        size_t records = 0;      // records (or text lines) put into the packet
        bool endRecord = false;  // the end record was reached
        bool pastEnd = false;    // the end record had been reached already: nothing was read
    };

    static EDownloadFormat FormatOf(int cardType, uint8_t hardwareRevision,
                                    std::string_view softwareRevision);
    static SDownloadFiles FilesOf(int cardType, uint8_t hardwareRevision);

    // Takes and checks the text of a file; false with the fault when it is
    // not good (the file then holds nothing).
    bool Load(std::string_view text, SFault* fault);

    // The 19 bytes of a data record line: load address (high byte first),
    // 16 data bytes, and the checksum of the record as 16 data bytes long,
    // so a shorter record is padded with 0xFF (what erased flash holds).
    static std::vector<uint8_t> BinaryRecord(std::string_view line);

    // Fills the next batch into a record packet (192/9 or 192/10, payload
    // laid out from byte 0: count, end flag, records): up to 12 records,
    // ending early at the end record, each with the bank byte in front when
    // one is given. Sets the count byte; the end flag is the caller's.
    SBatch NextRecords(CCardPacket& packet, std::optional<uint8_t> bank);
    // Fills the next batch into a text packet (192/2): up to 5 lines, each
    // in upper case with a line feed, back to back from payload byte 2.
    // Sets the count byte and the packet's length; the end flag is the
    // caller's.
    SBatch NextText(CCardPacket& packet);

    size_t RecordCount() const { return m_records.size(); }

private:
    std::vector<std::string> m_records;  // the data record lines, end record excluded
    size_t m_next = 0;
    bool m_endGiven = false;
};
