// The software download's HEX file check and batch building over any text:
// a file the check passes must stream, in every record format, exactly the
// data its records hold, each binary record with a checksum the card
// accepts, every packet within its bounds and the end flag's batch last; a
// file it refuses holds nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string_view>

#include "platform/CardPacket.h"
#include "runtime/core/startup/IntelHexFile.h"
#include "runtime/diag/dialogs/CHexDownloadFile.h"

namespace {

using Image = std::map<uint16_t, uint8_t>;

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Flash keeps only the bits both the image and a programmed byte have.
void Program(Image& image, uint16_t address, uint8_t byte) {
    const auto found = image.find(address);
    image[address] = static_cast<uint8_t>((found == image.end() ? 0xFF : found->second) & byte);
}

// The image the file's data records give, up to its end record.
Image FileImage(std::string_view text) {
    Image image;
    size_t next = 0;
    while (next < text.size()) {
        const size_t end = std::min(text.find('\n', next), text.size());
        std::string_view line = text.substr(next, end - next);
        next = end + 1;
        while (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const char* why = "";
        const auto record = DecodeIntelHexRecord(line, &why);
        if (!record) {
            continue;
        }
        if ((*record)[3] == 1) {
            break;
        }
        const auto address = static_cast<uint16_t>((*record)[1] << 8 | (*record)[2]);
        for (size_t i = 0; i < (*record)[0]; ++i) {
            Program(image, static_cast<uint16_t>(address + i), (*record)[4 + i]);
        }
    }
    return image;
}

// Streams the file in binary or banked records; the image the card would hold.
Image StreamRecords(CHexDownloadFile& file, std::optional<uint8_t> bank) {
    Image image;
    size_t total = 0;
    for (;;) {
        CCardPacket packet(
            0x0023, 0x0015, 0xC0, bank ? 10 : 9,
            bank ? CHexDownloadFile::kBankedPacketLength : CHexDownloadFile::kBinaryPacketLength);
        const auto batch = file.NextRecords(packet, bank);
        Check(!batch.pastEnd);
        Check(batch.records <= CHexDownloadFile::kMaxRecords && packet.Byte(0) == batch.records);
        const size_t size = bank ? CHexDownloadFile::kBankedRecordSize : CHexDownloadFile::kRecordSize;
        for (size_t r = 0; r < batch.records; ++r) {
            const size_t at = 2 + r * size + (bank ? 1 : 0);
            Check(!bank || packet.Byte(at - 1) == *bank);
            uint8_t sum = 0x10;
            for (size_t i = 0; i < CHexDownloadFile::kRecordSize; ++i) {
                sum = static_cast<uint8_t>(sum + packet.Byte(at + i));
            }
            Check(sum == 0);
            const uint16_t address = packet.Word(at);
            for (size_t i = 0; i < CHexDownloadFile::kRecordDataBytes; ++i) {
                Program(image, static_cast<uint16_t>(address + i), packet.Byte(at + 2 + i));
            }
        }
        total += batch.records;
        if (batch.endRecord) {
            break;
        }
        Check(batch.records == CHexDownloadFile::kMaxRecords);
    }
    Check(total == file.RecordCount());
    CCardPacket after(0x0023, 0x0015, 0xC0, 9, CHexDownloadFile::kBinaryPacketLength);
    Check(file.NextRecords(after, bank).pastEnd);
    return image;
}

void StreamText(CHexDownloadFile& file) {
    size_t total = 0;
    for (;;) {
        CCardPacket packet(0x0023, 0x0015, 0xC0, 2, 2);
        const auto batch = file.NextText(packet);
        Check(!batch.pastEnd && batch.records <= CHexDownloadFile::kMaxTextLines);
        Check(CardPacket::TotalSize(packet.Bytes()) <= CardPacket::kMaxSize);
        size_t lines = 0;
        for (size_t i = 2; i < packet.Length(); ++i) {
            lines += packet.Byte(i) == '\n' ? 1 : 0;
        }
        Check(lines == batch.records);
        total += batch.records;
        if (batch.endRecord) {
            break;
        }
    }
    Check(total == file.RecordCount());
}

// Drops the 0xFF bytes that only padding may have added.
Image WithoutErased(const Image& image) {
    Image kept;
    for (const auto& [address, byte] : image) {
        if (byte != 0xFF) {
            kept[address] = byte;
        }
    }
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CHexDownloadFile file;
    CHexDownloadFile::SFault fault;
    if (!file.Load(text, &fault)) {
        Check(file.RecordCount() == 0 && !fault.why.empty());
        return 0;
    }
    const Image expected = WithoutErased(FileImage(text));
    Check(WithoutErased(StreamRecords(file, std::nullopt)) == expected);
    CHexDownloadFile banked;
    Check(banked.Load(text, nullptr));
    Check(WithoutErased(StreamRecords(banked, uint8_t{1})) == expected);
    CHexDownloadFile lines;
    Check(lines.Load(text, nullptr));
    StreamText(lines);
    return 0;
}
