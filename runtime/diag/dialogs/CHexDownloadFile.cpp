/*
 * Turns the text of an Intel HEX file into the packets of a card download. FormatOf and FilesOf
 * choose the record format and the file names from the card's type and revisions. Load must
 * succeed first: it checks the whole text and keeps the data lines. NextRecords or NextText then
 * takes one batch per call, moving the shared position m_next forward until the lines run out and
 * m_endGiven is set. Another Load starts again from the first record.
 */
#include "runtime/diag/dialogs/CHexDownloadFile.h"

#include <algorithm>
#include <cctype>

#include "model/cards/CCardDef.h"
#include "platform/CardPacket.h"
#include "runtime/core/startup/IntelHexFile.h"

namespace {

// The record types of a hex file line.
constexpr uint8_t kHexDataRecord = 0;
constexpr uint8_t kHexEndOfFileRecord = 1;
// Characters of a record besides its data: ':', count, address, type, checksum.
constexpr size_t kRecordOverhead = 11;

// Revisions compare as three characters, character by character.
bool RevisionAtLeast(std::string_view revision, std::string_view least) {
    // Cut or padded to three characters: "2.10" counts as "2.1", and "2" becomes "2" with two
    // spaces, which sorts below "2.0" because a space comes before a dot. The bound passed as
    // least must itself be three characters long.
    std::string padded(revision.substr(0, 3));
    padded.resize(3, ' ');
    return padded.compare(least) >= 0;
}

std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.remove_suffix(1);
    }
    return line;
}

}  // namespace

// A revision bound matters just for the older hardware of some types. A kCardTypeTrc card of
// hardware revision 0 gets text with software "2.0" and binary with "2.1"; from hardware revision
// 1 on it gets banked whatever the software. A type not listed falls back to text.
EDownloadFormat CHexDownloadFile::FormatOf(int cardType, uint8_t hardwareRevision,
                                           std::string_view softwareRevision) {
    bool binary = false;
    bool banked = false;
    switch (cardType) {
        case kCardTypeTrc:
            binary = hardwareRevision >= 1 || RevisionAtLeast(softwareRevision, "2.1");
            banked = hardwareRevision > 0;
            break;
        case kCardTypePic:
        case kCardTypeAdc:
            binary = RevisionAtLeast(softwareRevision, "2.0");
            break;
        case kCardTypeTri:
            binary = hardwareRevision >= 1 || RevisionAtLeast(softwareRevision, "0.8");
            banked = hardwareRevision > 0;
            break;
        case kCardTypeCic:
            binary = RevisionAtLeast(softwareRevision, "1.9");
            break;
        case kCardTypeTrTel:
            binary = true;
            break;
        case kCardTypeQpl:
        case kCardTypeQti:
            binary = true;
            banked = true;
            break;
        default:
            break;
    }
    if (!binary) {
        return EDownloadFormat::text;
    }
    return banked ? EDownloadFormat::banked : EDownloadFormat::binary;
}

// A second file is named in exactly the cases where FormatOf answers banked, so the two switches
// must change together.
SDownloadFiles CHexDownloadFile::FilesOf(int cardType, uint8_t hardwareRevision) {
    const bool second = hardwareRevision > 0;
    switch (cardType) {
        case kCardTypeTrc:
            return second ? SDownloadFiles{"trc2.hex", "trc2cpld.hex"} : SDownloadFiles{"trc.hex", ""};
        case kCardTypePic:
        case kCardTypeAdc:
            return {"pic.hex", ""};
        case kCardTypeTri:
            return second ? SDownloadFiles{"tri2.hex", "tri2cpld.hex"} : SDownloadFiles{"tri.hex", ""};
        case kCardTypeCic:
            return {"cic.hex", ""};
        case kCardTypeTrTel:
            return {"tel.hex", ""};
        case kCardTypeQpl:
            return {"qpl.hex", "qplcpld.hex"};
        case kCardTypeQti:
            return {"qti.hex", "qticpld.hex"};
        default:
            return {};
    }
}

// State is reset before any check, so a refused file leaves no records of the one loaded before.
// The kept lines are copies, and the text may go away after the call.
bool CHexDownloadFile::Load(std::string_view text, SFault* fault) {
    m_records.clear();
    m_next = 0;
    m_endGiven = false;
    // Empties the records gathered so far, so a fault late in the file does not leave a usable
    // first half; fault may be null.
    auto refuse = [&](int line, std::string why) {
        m_records.clear();
        if (fault != nullptr) {
            *fault = {line, std::move(why)};
        }
        return false;
    };
    if (text.size() > kMaxFileBytes) {
        return refuse(0, "the file is too large");
    }
    size_t next = 0;
    for (int lineNumber = 1; next < text.size(); ++lineNumber) {
        // The last line may lack a line feed: find then gives npos, min turns it into the text's
        // size, and the next start lies past the end, which stops the loop.
        const size_t end = std::min(text.find('\n', next), text.size());
        const std::string_view line = WithoutLineEnd(text.substr(next, end - next));
        next = end + 1;
        if (line.empty()) {
            continue;
        }
        const char* why = "";
        const auto record = DecodeIntelHexRecord(line, &why);
        if (!record) {
            return refuse(lineNumber, why);
        }
        const uint8_t count = (*record)[0];
        // A record of 16 data bytes is 11 + 32 = 43 characters long; a longer line has something
        // behind its checksum.
        if (line.size() != kRecordOverhead + 2 * size_t{count}) {
            return refuse(lineNumber, "characters after the record");
        }
        const uint8_t type = (*record)[3];
        if (type == kHexEndOfFileRecord) {
            return true;
        }
        if (type != kHexDataRecord) {
            return refuse(lineNumber, "record type " + std::to_string(type) + " is not loaded by the card");
        }
        if (count > kRecordDataBytes) {
            return refuse(lineNumber, "more than 16 data bytes");
        }
        m_records.emplace_back(line);
    }
    return refuse(0, "no end record");
}

// For lines Load has accepted the decoding succeeds; another line that does not decode gives 19
// bytes of 0xFF.
std::vector<uint8_t> CHexDownloadFile::BinaryRecord(std::string_view line) {
    const char* why = "";
    const auto record = DecodeIntelHexRecord(line, &why);
    std::vector<uint8_t> bytes(kRecordSize, 0xFF);
    if (!record) {
        return bytes;
    }
    const size_t count = std::min<size_t>((*record)[0], kRecordDataBytes);
    bytes[0] = (*record)[1];
    bytes[1] = (*record)[2];
    std::copy_n(record->begin() + 4, count, bytes.begin() + 2);
    // The checksum of the record as the card reads it: 16 data bytes.
    uint8_t sum = static_cast<uint8_t>(kRecordDataBytes + bytes[0] + bytes[1] + kHexDataRecord);
    for (size_t i = 0; i < kRecordDataBytes; ++i) {
        sum = static_cast<uint8_t>(sum + bytes[2 + i]);
    }
    // The negated sum makes length, address, type, data and checksum add up to 0 modulo 256. For
    // address 0x0100 and sixteen bytes of 0xFF the sum is 0x1001, its low byte 0x01, and the
    // checksum 0xFF.
    bytes[kRecordSize - 1] = static_cast<uint8_t>(-sum);
    return bytes;
}

// With 13 records the first call takes 12 and the second takes 1 and reports the end. With exactly
// 12 the end is noticed one call later, in a batch of no records. Once the end has been reported,
// the packet is left untouched.
CHexDownloadFile::SBatch CHexDownloadFile::NextRecords(CCardPacket& packet, std::optional<uint8_t> bank) {
    SBatch batch;
    if (m_endGiven) {
        batch.pastEnd = true;
        return batch;
    }
    const size_t size = bank ? kBankedRecordSize : kRecordSize;
    size_t offset = 2;
    for (size_t read = 0; read < kMaxRecords; ++read) {
        if (m_next == m_records.size()) {
            batch.endRecord = true;
            m_endGiven = true;
            break;
        }
        if (bank) {
            packet.PutByte(offset, *bank);
        }
        // Puts the record at the end of its slot: at offset itself for 19 bytes, one byte further
        // when the bank byte takes the first of 20.
        packet.PutBytes(offset + size - kRecordSize, BinaryRecord(m_records[m_next++]));
        offset += size;
        ++batch.records;
    }
    packet.PutByte(0, static_cast<uint8_t>(batch.records));
    return batch;
}

CHexDownloadFile::SBatch CHexDownloadFile::NextText(CCardPacket& packet) {
    SBatch batch;
    if (m_endGiven) {
        batch.pastEnd = true;
        return batch;
    }
    size_t offset = 2;
    for (size_t read = 0; read < kMaxTextLines; ++read) {
        if (m_next == m_records.size()) {
            batch.endRecord = true;
            m_endGiven = true;
            break;
        }
        for (const char c : m_records[m_next++]) {
            // The cast to unsigned char is needed because toupper is undefined for negative values
            // other than EOF.
            packet.PutByte(offset++, static_cast<uint8_t>(std::toupper(static_cast<unsigned char>(c))));
        }
        packet.PutByte(offset++, '\n');
        ++batch.records;
    }
    packet.PutByte(0, static_cast<uint8_t>(batch.records));
    // Lines vary in length, so the packet's length follows from what was written: at most 2 + 5 *
    // 44 = 222 bytes.
    packet.SetLength(static_cast<uint16_t>(offset));
    return batch;
}
