/*
 * Lays out call datagrams at fixed offsets, and measures and stores records for the network link.
 * The Make functions start from a buffer of the final size and fill it in, so the length of a
 * result does not depend on its content. CNetworkManagerDlg uses CallRecordLength to cut a record
 * before sending or keeping it, and AppendRecord to collect summaries while logged out.
 */
#include "runtime/keys/server/CallDatagrams.h"

#include <algorithm>
#include <system_error>

#include "platform/FileSystem.h"
#include "runtime/keys/server/ServerDatagram.h"

namespace CallDatagrams {

namespace {

constexpr size_t kNameWidth = 24;
constexpr size_t kAniWidth = 32;

uint32_t Seconds(CTime time) {
    return static_cast<uint32_t>(time.GetTime());
}

}  // namespace

std::vector<uint8_t> MakeCallSummary(std::string_view line, bool e911, CTime answer, CTime release) {
    std::vector<uint8_t> d = ServerDatagram::Make(kTypeCallSummary, kCallSummarySize);
    ServerDatagram::PutText(d, 8, kNameWidth, line);
    ServerDatagram::PutInt32(d, 32, e911 ? 0 : 1);
    ServerDatagram::PutInt32(d, 36, Seconds(answer));
    ServerDatagram::PutInt32(d, 40, Seconds(release));
    return d;
}

std::vector<uint8_t> MakeAliData(int32_t kind, std::span<const uint8_t> data) {
    std::vector<uint8_t> d = ServerDatagram::Make(kTypeAliData, kAliDataSize);
    // Of 1200 bytes given, 1000 are copied and the count field says 1000. The datagram is 1016
    // bytes long either way, so the count alone tells where the data ends.
    const size_t count = std::min(data.size(), kAliDataMax);
    ServerDatagram::PutInt32(d, 8, static_cast<uint32_t>(kind));
    ServerDatagram::PutInt32(d, 12, static_cast<uint32_t>(count));
    std::copy_n(data.begin(), count, d.begin() + 16);
    return d;
}

std::vector<uint8_t> MakeEndRecordData(std::string_view aliPositionId) {
    std::vector<uint8_t> data{2, 'E', 0, 0, 3, 0};
    if (aliPositionId.size() == 2) {
        data[2] = static_cast<uint8_t>(aliPositionId[0]);
        data[3] = static_cast<uint8_t>(aliPositionId[1]);
    }
    // For the id "12" this is 0x45 ^ 0x31 ^ 0x32 ^ 0x03 = 0x45; without a two-character id the
    // zeros leave 0x45 ^ 0x03 = 0x46.
    data[5] = static_cast<uint8_t>(data[1] ^ data[2] ^ data[3] ^ data[4]);
    return data;
}

std::vector<uint8_t> MakeAbandonedCall(const SAbandonedCall& call) {
    std::vector<uint8_t> d = ServerDatagram::Make(kTypeAbandonedCall, kAbandonedCallSize);
    ServerDatagram::PutText(d, 8, kNameWidth, call.line);
    ServerDatagram::PutText(d, 32, kAniWidth, call.firstAni);
    ServerDatagram::PutInt32(d, 64, Seconds(call.callTime));
    ServerDatagram::PutInt32(d, 68, Seconds(call.ringStartTime));
    ServerDatagram::PutInt32(d, 72, Seconds(call.stateTime));
    ServerDatagram::PutText(d, 76, kNameWidth, call.secondAni);
    ServerDatagram::PutText(d, 100, kAbandonedAliMax, call.aliText);
    return d;
}

uint64_t CallRecordLength(std::span<const uint8_t> record) {
    constexpr size_t kTextLengthsAt = kCallRecordHeader - 12;
    // Summed in 64 bits, since three 32-bit lengths could wrap a narrower total and pass as a
    // short record.
    uint64_t length = kCallRecordHeader;
    for (size_t i = 0; i < 3; ++i) {
        length += ServerDatagram::GetInt32(record, kTextLengthsAt + 4 * i);
    }
    return length;
}

bool AppendRecord(const std::filesystem::path& file, std::span<const uint8_t> datagram) {
    std::vector<uint8_t> bytes;
    std::error_code error;
    // An existing file that cannot be read ends the call, as saving would otherwise replace its
    // records with just the new one. When exists itself fails, the next test catches the error.
    if (std::filesystem::exists(file, error) && !ReadWholeFile(file, bytes)) {
        return false;
    }
    if (error || (std::filesystem::create_directories(file.parent_path(), error), error)) {
        return false;
    }
    bytes.insert(bytes.end(), datagram.begin(), datagram.end());
    return SaveFileAtomically(file, bytes);
}

}  // namespace CallDatagrams
