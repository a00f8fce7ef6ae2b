/*
 * Plays the flash side of a card's software download, so that a test can send batches and then
 * look at the image they leave. Receive is the entry: an erase starts a session, and later batches
 * go through Program for binary records or ProgramText for text lines, both ending in Write. They
 * share the erased and complete flags, the record count and the images. Batches are refused until
 * an erase succeeds and again after one with the end flag was taken.
 */
#include "tests/rack/sim/CRackBootLoader.h"

#include <cstdio>
#include <string_view>

#include "runtime/core/startup/IntelHexFile.h"

namespace {

constexpr uint8_t kSubErase = 0;
constexpr uint8_t kSubErased = 1;
constexpr uint8_t kSubText = 2;
constexpr uint8_t kSubAccepted = 3;
constexpr uint8_t kSubNak = 4;
constexpr uint8_t kSubComplete = 5;
constexpr uint8_t kSubMainEraseFailed = 6;
constexpr uint8_t kSubBootEraseFailed = 7;
constexpr uint8_t kSubRecords = 9;
constexpr uint8_t kSubBankedRecords = 10;

constexpr size_t kMaxRecords = 12;
constexpr size_t kMaxTextLines = 5;
constexpr size_t kRecordSize = 19;
constexpr size_t kBankedRecordSize = 20;
constexpr size_t kDataBytes = 16;
constexpr uint8_t kBankMain = 1;

}  // namespace

std::optional<CRackBootLoader::SAnswer> CRackBootLoader::Receive(uint8_t subType,
                                                                 std::span<const uint8_t> payload) {
    if (subType == kSubErase) {
        // The old image goes even when the scripted erase then fails, and m_nErases counts that
        // attempt too.
        m_images.clear();
        m_bComplete = false;
        m_nRecords = 0;
        ++m_nErases;
        switch (m_eEraseFail) {
            case EEraseFail::main:
                m_bErased = false;
                return SAnswer{kSubMainEraseFailed, m_nEraseMs};
            case EEraseFail::boot:
                m_bErased = false;
                return SAnswer{kSubBootEraseFailed, m_nEraseMs};
            case EEraseFail::none:
                break;
        }
        m_bErased = true;
        return SAnswer{kSubErased, m_nEraseMs};
    }
    if (subType != kSubText && subType != kSubRecords && subType != kSubBankedRecords) {
        return std::nullopt;
    }
    const SAnswer nak{kSubNak, 0};
    // The size test comes before the reads of payload[0], the record count, and payload[1], the
    // end flag.
    if (!m_bErased || m_bComplete || payload.size() < 2) {
        return nak;
    }
    const size_t count = payload[0];
    const bool end = payload[1] != 0;
    bool taken = true;
    if (subType == kSubText) {
        taken = count <= kMaxTextLines && ProgramText(payload.subspan(2), count);
    } else {
        const size_t size = subType == kSubBankedRecords ? kBankedRecordSize : kRecordSize;
        // A binary batch has room for all 12 records whatever its count: at least 2 + 12 * 19 =
        // 230 bytes, or 2 + 12 * 20 = 242 when banked. This keeps every subspan below inside the
        // payload.
        taken = count <= kMaxRecords && payload.size() >= 2 + kMaxRecords * size;
        for (size_t i = 0; taken && i < count; ++i) {
            const auto record = payload.subspan(2 + i * size, size);
            const uint8_t bank = size == kBankedRecordSize ? record[0] : kBankMain;
            // last() drops the leading bank byte of a banked record and leaves a 19-byte record
            // whole.
            taken = Program(bank, record.last(kRecordSize));
        }
    }
    if (!taken) {
        // Records before the refused one stay written and counted. With m_nNakRecord at 3, a batch
        // of three fails at its third record; sent again, the same records count as 4 to 6 and get
        // past that check.
        return nak;
    }
    if (end) {
        m_bComplete = true;
        return SAnswer{kSubComplete, 0};
    }
    return SAnswer{kSubAccepted, 0};
}

bool CRackBootLoader::Program(uint8_t bank, std::span<const uint8_t> record) {
    ++m_nRecords;
    if (m_nRecords == m_nNakRecord) {
        return false;
    }
    // Address (2), 16 data bytes, the checksum of a 16-byte data record.
    uint8_t sum = static_cast<uint8_t>(kDataBytes);
    // The sum starts at the length, 16, and the checksum must bring it to 0 modulo 256. For
    // address 0x0100 and sixteen zero bytes, 0x10 + 0x01 = 0x11, so the checksum has to be 0xEF.
    for (const uint8_t byte : record) {
        sum = static_cast<uint8_t>(sum + byte);
    }
    if (sum != 0) {
        return false;
    }
    Write(bank, static_cast<uint16_t>(record[0] << 8 | record[1]), record.subspan(2, kDataBytes));
    return true;
}

void CRackBootLoader::Write(uint8_t bank, uint16_t address, std::span<const uint8_t> data) {
    auto& image = m_images[bank];
    for (size_t i = 0; i < data.size(); ++i) {
        // The address wraps within 16 bits: the byte after 0xFFFF lands at 0x0000.
        const auto at = static_cast<uint16_t>(address + i);
        const auto found = image.find(at);
        const uint8_t before = found == image.end() ? uint8_t{0xFF} : found->second;
        // Writing 0xF0 and then 0x3C to one address leaves 0x30; only an erase brings set bits
        // back.
        image[at] = static_cast<uint8_t>(before & data[i]);
    }
}

bool CRackBootLoader::ProgramText(std::span<const uint8_t> text, size_t lines) {
    const std::string_view all(reinterpret_cast<const char*>(text.data()), text.size());
    size_t next = 0;
    for (size_t i = 0; i < lines; ++i) {
        // Each counted line needs its own '\n', the last one too. Text after the counted lines is
        // ignored.
        const size_t end = all.find('\n', next);
        if (end == std::string_view::npos) {
            return false;
        }
        const std::string_view line = all.substr(next, end - next);
        next = end + 1;
        ++m_nRecords;
        const char* why = "";
        const auto record = DecodeIntelHexRecord(line, &why);
        // Only data records (type 0) of up to 16 bytes pass, so an Intel HEX end-of-file record
        // gets a NAK; the batch's end flag finishes the download instead.
        if (m_nRecords == m_nNakRecord || !record || (*record)[3] != 0 || (*record)[0] > kDataBytes) {
            return false;
        }
        Write(kBankMain, static_cast<uint16_t>((*record)[1] << 8 | (*record)[2]),
              std::span(*record).subspan(4, (*record)[0]));
    }
    return true;
}

const std::map<uint16_t, uint8_t>& CRackBootLoader::Image(uint8_t bank) const {
    // Gives the returned reference something to refer to when the bank has no image. Otherwise it
    // refers into m_images and holds until the next erase.
    static const std::map<uint16_t, uint8_t> kEmpty;
    const auto found = m_images.find(bank);
    return found == m_images.end() ? kEmpty : found->second;
}

std::vector<std::string> CRackBootLoader::ImageRuns(uint8_t bank) const {
    std::vector<std::string> runs;
    std::optional<uint16_t> last;
    char text[8];
    for (const auto& [address, byte] : Image(bank)) {
        // The map is sorted by address, so a gap starts a new run: bytes at 0100, 0101 and 0105
        // give two strings. The first byte always starts one, which is what makes runs.back()
        // valid below.
        if (!last || address != static_cast<uint16_t>(*last + 1)) {
            std::snprintf(text, sizeof text, "%04X:", address);
            runs.emplace_back(text);
        }
        std::snprintf(text, sizeof text, " %02X", byte);
        runs.back() += text;
        last = address;
    }
    return runs;
}

std::vector<uint8_t> CRackBootLoader::Banks() const {
    std::vector<uint8_t> banks;
    for (const auto& [bank, image] : m_images) {
        banks.push_back(bank);
    }
    return banks;
}
