/*
 * Exchanges the programming archive with other positions, one block at a time, each waiting for
 * the peer's answer. A sender goes from offer to blocks to end and finally compares the peer's
 * size and byte sum with its own file; a receiver collects the blocks in a temporary file and
 * renames it when the end arrives. Silence is how most refusals are told, so the sender depends on
 * CheckFileSendTimeout being called regularly. The sending state and the dialog's window are
 * shared with other threads under the window lock, while the receiving state is used without it by
 * the packet handlers. It also answers program information, expansion and restart requests.
 */
#include "runtime/diag/bkgnd/CBkGndFileExchange.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "model/CardOpcodes.h"
#include "platform/CRootFolder.h"
#include "platform/ConfigZip.h"
#include "platform/TickCount.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/diag/bkgnd/CBkGndDiagContext.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kOfferPathSize = 128;
// The count travels in one byte ahead of the data, so a full block makes a payload of 247 bytes.
constexpr size_t kBlockMax = 246;
constexpr uint32_t kExchangeTimeoutMs = 3000;
// Longer than the other limit because the peer reads its whole archive to sum it before it answers
// the end.
constexpr uint32_t kEndTimeoutMs = 6000;
constexpr char kArchiveName[] = "PgmFiles.zip";
constexpr char kTemporarySuffix[] = ".part";

// The state names the answer awaited: Accepted after the offer, BlockWritten during the blocks,
// Check after the end. An answer that does not fit the state is ignored.
enum ESendState : int { kSendIdle = 0, kOfferSent = 1, kSendingBlocks = 2, kEndSent = 3 };

// The length field of a packet is not relied on alone: the payload is cut to the bytes that really
// follow the header. A packet of no more than a header gives an empty payload, which callers must
// test for.
std::span<const uint8_t> PayloadOf(std::span<const uint8_t> packet) {
    if (packet.size() <= CardPacket::kHeaderSize) {
        return {};
    }
    const size_t length =
        std::min<size_t>(CardPacket::Length(packet), packet.size() - CardPacket::kHeaderSize);
    return packet.subspan(CardPacket::kHeaderSize, length);
}

// Reads four bytes, lowest first: 10 27 00 00 (hex) gives 10000. A field reaching past the end
// reads as 0, so a caller that must tell a missing field from a zero checks the size itself.
uint32_t DwordLE(std::span<const uint8_t> bytes, size_t offset) {
    if (bytes.size() < offset + 4) {
        return 0;
    }
    return static_cast<uint32_t>(bytes[offset]) | static_cast<uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<uint32_t>(bytes[offset + 2]) << 16 | static_cast<uint32_t>(bytes[offset + 3]) << 24;
}

// The NUL-terminated text at the start of a payload field.
std::string FieldText(std::span<const uint8_t> bytes) {
    // Without a NUL the whole field is the text, so the result never runs past the payload.
    const auto end = std::find(bytes.begin(), bytes.end(), uint8_t{0});
    return std::string(bytes.begin(), end);
}

// The file name a peer's path ends in (either slash separates).
std::string LastComponent(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Compares only the last part of the path, without regard to case, so the sender's folders do not
// matter: C:\Data\PGMFILES.ZIP matches, PgmFiles.zip.old does not. The bytes go through unsigned
// char because tolower is undefined for negative values.
bool NamesTheArchive(const std::string& path) {
    const std::string name = LastComponent(path);
    return name.size() == sizeof kArchiveName - 1 &&
           std::equal(name.begin(), name.end(), kArchiveName, [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

// Size and byte sum (each byte taken as signed) of a file; 0 and 0 for a
// missing or unreadable file.
struct FileCheck {
    uint32_t size = 0;
    uint32_t sum = 0;
};

FileCheck CheckValues(const fs::path& path) {
    FileCheck check;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return check;
    }
    std::vector<char> piece(4096);
    uint64_t size = 0;
    while (in) {
        // The last read usually comes up short and sets the stream's fail state, which ends the
        // loop; gcount still tells how many bytes it brought, so they are counted too.
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const auto got = static_cast<size_t>(in.gcount());
        for (size_t i = 0; i < got; ++i) {
            // Both positions must sum in the same way or every check fails. A byte of FF counts as
            // -1, so the bytes 05 FF add up to 4; the unsigned sum wraps around, which is well
            // defined.
            check.sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(piece[i])));
        }
        size += got;
    }
    check.size = static_cast<uint32_t>(size);
    return check;
}

}  // namespace

CBkGndFileExchange::CBkGndFileExchange(CBkGndDiagContext& context) : m_context(context) {
    m_sendActivity = m_context.Now();
}

// ---- Programming file status ----

bool CBkGndFileExchange::IsPositionSource(uint16_t source) const {
    const auto& positions = m_context.Cards().PositionsByIndex();
    return source != kAddrLocalCic && source != kAddrOwnPosition &&
           positions.find(static_cast<uint16_t>(source & 0x0FFF)) != positions.end();
}

// The answer's 46 bytes are: time and size of the qelmap at 0 and 4, the program version at 8 and
// once more at 24, the two SCP flags at 40 and 41, and the newest screen time at 42. OnProgramInfo
// reads the same offsets, so both must change together.
void CBkGndFileExchange::OnProgramInfoRequest(uint16_t source) {
    CPositionState& position = m_context.Position();
    CCardPacket packet(source, m_context.OwnAddress(), CardOp::PositionPoll,
                       CardSub::PositionPoll::ProgramInfo, 46);
    packet.PutDwordLE(0, static_cast<uint32_t>(position.GetQelmapTime().GetTime()));
    packet.PutDwordLE(4, static_cast<uint32_t>(position.GetQelmapSize()));
    // Each version field holds 16 characters; a version that long fills it without a terminating
    // NUL.
    std::string text = position.m_strProgramVersion.substr(0, 16);
    for (size_t i = 0; i < text.size(); ++i) {
        packet.PutByte(8 + i, static_cast<uint8_t>(text[i]));
        packet.PutByte(24 + i, static_cast<uint8_t>(text[i]));
    }
    packet.PutByte(40, static_cast<uint8_t>(position.IsScp() != 0 ? 1 : 0));
    packet.PutByte(41, static_cast<uint8_t>(position.IsTemporaryScp() != 0 ? 1 : 0));
    packet.PutDwordLE(42, static_cast<uint32_t>(position.GetNewestScreenTime().GetTime()));
    m_context.Send(packet);
}

void CBkGndFileExchange::OnProgramInfo(std::span<const uint8_t> packet, uint16_t source) {
    if (!IsPositionSource(source)) {
        return;
    }
    const std::span<const uint8_t> payload = PayloadOf(packet);
    // The last field read starts at 42 and takes four bytes, hence 46. Anything shorter is dropped
    // whole rather than stored in part.
    if (payload.size() < 46) {
        return;
    }
    if (CRtPicInfo* pic = m_context.FindPic(source); pic != nullptr) {
        pic->SetProgramFileInfo(DwordLE(payload, 0), payload[40], payload[41], DwordLE(payload, 42));
    }
    // The window hears of the answer even when no PIC is found for the source and nothing was
    // stored.
    PostToExchangeWindow(kMsgProgramInfo, 0, source);
}

// The window lock is held through the post, so a dialog that detaches
// meanwhile waits for it and is never posted to once it has gone.
void CBkGndFileExchange::PostToExchangeWindow(uint32_t message, uintptr_t wParam, uint16_t source) {
    std::lock_guard guard(m_windowLock);
    m_context.PostWindowMessage(m_exchangeWindow.data(), message, wParam, source);
}

// ---- Sending a file ----

void CBkGndFileExchange::SetExchangeWindow(QObject* window) {
    std::lock_guard guard(m_windowLock);
    m_exchangeWindow = window;
}

// Replaces whatever send was under way and only makes the offer; the blocks follow from
// OnFileTransfer as the answers arrive. The lock is held throughout, so neither the time-out check
// nor an answer sees a half-set transfer.
void CBkGndFileExchange::StartFileSend(const fs::path& path, uint16_t destination, QObject* window) {
    std::lock_guard guard(m_windowLock);
    std::error_code error;
    const auto size = fs::file_size(path, error);
    m_sendDestination = destination;
    m_bytesSent = 0;
    m_sendSize = error ? 0 : size;
    m_sendPath = path;
    m_exchangeWindow = window;
    // Every position would leave the offer of a larger file unanswered.
    if (m_sendSize > kMaxArchiveBytes) {
        m_sendState = kSendIdle;
        // Posted directly, since PostToExchangeWindow would take the window lock that is already
        // held here.
        m_context.PostWindowMessage(m_exchangeWindow.data(), kMsgTransferFailed, 0, destination);
        return;
    }
    CCardPacket offer(destination, m_context.OwnAddress(), CardOp::FileTransfer, CardSub::FileTransfer::Offer,
                      4 + kOfferPathSize);
    offer.PutDwordLE(0, static_cast<uint32_t>(m_sendSize));
    // At most 127 characters are copied, so the last byte of the 128-byte field is never written
    // by the path.
    const std::string text = path.string().substr(0, kOfferPathSize - 1);
    for (size_t i = 0; i < text.size(); ++i) {
        offer.PutByte(4 + i, static_cast<uint8_t>(text[i]));
    }
    m_context.Send(offer);
    m_sendState = kOfferSent;
    m_sendActivity = m_context.Now();
}

// Abandons the send without telling the peer or the window. Once the state is idle, late answers
// from the peer match no case in OnFileTransfer and the time-out check returns at once.
void CBkGndFileExchange::ResetFileSend() {
    std::lock_guard guard(m_windowLock);
    m_sendState = kSendIdle;
    m_bytesSent = 0;
    m_sendSize = 0;
    m_sendPath.clear();
}

int CBkGndFileExchange::GetFileSendState() const {
    std::lock_guard guard(m_windowLock);
    return m_sendState;
}

// Under the window lock. A file that cannot be opened or positioned counts
// as sent whole; the final check decides.
bool CBkGndFileExchange::SendNextBlock() {
    if (m_bytesSent >= m_sendSize) {
        return false;
    }
    // The file is opened anew for each block and positioned by m_bytesSent, so no handle stays
    // open while the peer's answer is awaited.
    std::ifstream in(m_sendPath, std::ios::binary);
    if (!in || !in.seekg(static_cast<std::streamoff>(m_bytesSent))) {
        return false;
    }
    std::array<char, kBlockMax> block{};
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    const auto got = static_cast<size_t>(in.gcount());
    if (got == 0) {
        return false;
    }
    // The packet has the same size for every block; the first payload byte tells how much of it is
    // data, which matters for a short last block.
    CCardPacket packet(m_sendDestination, m_context.OwnAddress(), CardOp::FileTransfer,
                       CardSub::FileTransfer::Block, 1 + kBlockMax);
    packet.PutByte(0, static_cast<uint8_t>(got));
    packet.PutBytes(1, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(block.data()), got));
    m_context.Send(packet);
    m_sendActivity = m_context.Now();
    m_bytesSent += got;
    // The size cannot be 0 here, as the first test would have returned. For a file of 1000 bytes
    // the five blocks report 24, 49, 73, 98 and 100 percent.
    const uint64_t percent = m_bytesSent * 100 / m_sendSize;
    m_context.PostWindowMessage(m_exchangeWindow.data(), kMsgTransferProgress,
                                static_cast<uintptr_t>(percent), m_sendDestination);
    return true;
}

// Ends a send whose peer has gone silent. The time runs from the last packet sent, not from the
// start, so a long file is no problem while the answers keep coming. At exactly 3000 ms the send
// still lives; at 3001 it fails.
void CBkGndFileExchange::CheckFileSendTimeout() {
    uint16_t destination = 0;
    {
        std::lock_guard guard(m_windowLock);
        if (m_sendState == kSendIdle) {
            return;
        }
        const uint32_t idle = TickDiff(m_sendActivity, m_context.Now());
        const uint32_t limit = m_sendState == kEndSent ? kEndTimeoutMs : kExchangeTimeoutMs;
        if (idle <= limit) {
            return;
        }
        // Set to idle before the lock is released, so a failure is reported once and not again at
        // the next step. The destination is copied because the post follows outside the lock.
        m_sendState = kSendIdle;
        destination = m_sendDestination;
    }
    PostToExchangeWindow(kMsgTransferFailed, 0, destination);
}

// ---- The transfer's packets ----

void CBkGndFileExchange::OnFileTransfer(std::span<const uint8_t> packet, uint16_t source) {
    if (!IsPositionSource(source)) {
        return;
    }
    const std::span<const uint8_t> payload = PayloadOf(packet);
    const uint8_t sub = CardPacket::SubType(packet);
    switch (sub) {
        case CardSub::FileTransfer::Offer:
            StartReceiving(packet, source);
            return;
        case CardSub::FileTransfer::Block:
            // A block or an end counts only from the sender whose offer was accepted, so another
            // position cannot mix its data into the file.
            if (m_receiving && source == m_receiveSender) {
                WriteBlock(packet);
            }
            return;
        case CardSub::FileTransfer::End:
            if (m_receiving && source == m_receiveSender) {
                AnswerCheckValues();
            }
            return;
        default:
            break;
    }
    // The sender's side.
    uint32_t verdict = 0;
    {
        std::lock_guard guard(m_windowLock);
        if ((source & 0x0FFF) != (m_sendDestination & 0x0FFF)) {
            return;
        }
        if (sub == CardSub::FileTransfer::Accepted && m_sendState == kOfferSent) {
            if (SendNextBlock()) {
                m_sendState = kSendingBlocks;
            }
        } else if (sub == CardSub::FileTransfer::BlockWritten && m_sendState == kSendingBlocks) {
            // Nothing left to send turns the acknowledgement of the last block into the end
            // packet, which starts the longer time limit.
            if (!SendNextBlock()) {
                m_context.SendOwn(m_sendDestination, CardOp::FileTransfer, CardSub::FileTransfer::End);
                m_sendState = kEndSent;
                m_sendActivity = m_context.Now();
            }
        } else if (sub == CardSub::FileTransfer::Check && m_sendState == kEndSent) {
            const FileCheck local = CheckValues(m_sendPath);
            // A check answer shorter than its two values counts as a mismatch.
            const bool same =
                payload.size() >= 8 && local.size == DwordLE(payload, 0) && local.sum == DwordLE(payload, 4);
            verdict = same ? kMsgTransferVerified : kMsgTransferFailed;
            m_sendState = kSendIdle;
        }
    }
    if (verdict != 0) {
        PostToExchangeWindow(verdict, 0, source);
    }
}

// Accepts an offer and prepares an empty temporary file. The archive already in place is not
// touched until the end packet arrives, so a broken transfer leaves it as it was.
void CBkGndFileExchange::StartReceiving(std::span<const uint8_t> packet, uint16_t source) {
    const std::span<const uint8_t> payload = PayloadOf(packet);
    // Four bytes of size and at least one of the name.
    if (payload.size() < 5) {
        return;
    }
    const std::string offered = FieldText(payload.subspan(4, std::min(kOfferPathSize, payload.size() - 4)));
    // Only the programming archive is taken; any other offer is left
    // unanswered and its sender times out.
    if (!NamesTheArchive(offered)) {
        return;
    }
    // Nor is an archive larger than a position takes.
    const uint32_t size = DwordLE(payload, 0);
    if (size > kMaxArchiveBytes) {
        return;
    }
    m_receiveSize = size;
    m_receivedBytes = 0;
    // The target is always the root folder and the fixed name; nothing of the offered path is used
    // to build it.
    m_receivePath = CRootFolder::Get() / kArchiveName;
    m_receiveTemp = CRootFolder::Get() / (std::string(kArchiveName) + kTemporarySuffix);
    std::error_code error;
    fs::remove(m_receiveTemp, error);
    // Creates the file empty, because WriteBlock only appends and must not add to the remains of
    // an earlier transfer.
    std::ofstream(m_receiveTemp, std::ios::binary | std::ios::trunc);
    m_receiving = true;
    m_receiveSender = source;
    m_context.SendOwn(source, CardOp::FileTransfer, CardSub::FileTransfer::Accepted);
}

void CBkGndFileExchange::WriteBlock(std::span<const uint8_t> packet) {
    const std::span<const uint8_t> payload = PayloadOf(packet);
    if (payload.empty()) {
        return;
    }
    const size_t count = payload[0];
    // A count outside 1 to 246, or beyond the payload, is dropped unanswered.
    if (count == 0 || count > kBlockMax || count + 1 > payload.size()) {
        return;
    }
    // A block beyond the size offered ends the transfer: what came is
    // thrown away and the sender, unanswered, times out.
    if (m_receivedBytes + count > m_receiveSize) {
        DropReceiving();
        return;
    }
    std::ofstream out(m_receiveTemp, std::ios::binary | std::ios::app);
    if (!out) {
        return;
    }
    out.write(reinterpret_cast<const char*>(payload.data() + 1), static_cast<std::streamsize>(count));
    out.close();
    // Closing flushes the data, so a full disk may show only now. The block is acknowledged only
    // after this test; without the answer the sender stops and times out.
    if (!out) {
        return;
    }
    m_receivedBytes += count;
    m_context.SendOwn(m_receiveSender, CardOp::FileTransfer, CardSub::FileTransfer::BlockWritten);
}

void CBkGndFileExchange::DropReceiving() {
    if (m_receiving) {
        std::error_code error;
        fs::remove(m_receiveTemp, error);
    }
    m_receiving = false;
}

// Puts the received file in place and reports its size and sum. The values are read back from the
// final path rather than kept while receiving, so the sender judges what is really on the disk.
void CBkGndFileExchange::AnswerCheckValues() {
    std::error_code error;
    fs::rename(m_receiveTemp, m_receivePath, error);
    // When the rename fails the temporary file is removed, and the values describe whatever stands
    // at the final path, or are 0 and 0 if nothing does.
    if (error) {
        fs::remove(m_receiveTemp, error);
    }
    const FileCheck check = CheckValues(m_receivePath);
    CCardPacket answer(m_receiveSender, m_context.OwnAddress(), CardOp::FileTransfer,
                       CardSub::FileTransfer::Check, 8);
    answer.PutDwordLE(0, check.size);
    answer.PutDwordLE(4, check.sum);
    m_context.Send(answer);
    m_receiving = false;
}

// ---- Expansion and restart ----

void CBkGndFileExchange::OnExpandArchive(std::span<const uint8_t> packet, uint16_t source) {
    if (!IsPositionSource(source)) {
        return;
    }
    const std::string named = FieldText(PayloadOf(packet));
    // Stands as the answer when the request names another file, so the peer gets a failure rather
    // than silence.
    int result = kZipCannotOpen;
    if (NamesTheArchive(named)) {
        const fs::path archive = CRootFolder::Get() / kArchiveName;
        result = UnzipConfig(archive, true);
        if (result == kZipOk) {
            // The second call is made only after the first has returned kZipOk; either one's
            // failure code goes back to the peer as a single byte.
            result = UnzipConfig(archive, false);
        }
    }
    if (result == kZipOk) {
        m_context.SendOwn(source, CardOp::ExpandArchive, CardSub::ExpandArchive::Expanded);
    } else {
        m_context.SendOwn(source, CardOp::ExpandArchive, CardSub::ExpandArchive::Failed,
                          {static_cast<uint8_t>(result)});
    }
}

void CBkGndFileExchange::OnExpandResult(std::span<const uint8_t> packet, uint16_t source, bool expanded) {
    const std::span<const uint8_t> payload = PayloadOf(packet);
    // The peer's first payload byte is its failure code. A 0 accompanies every success, and also a
    // failure that came without a code.
    const uintptr_t reason = expanded || payload.empty() ? 0 : payload[0];
    PostToExchangeWindow(expanded ? kMsgArchiveExpanded : kMsgExpansionFailed, reason, source);
}

void CBkGndFileExchange::OnRestartRequest(uint16_t source) {
    if (!IsPositionSource(source)) {
        return;
    }
    // The acknowledgement goes out before the host is asked, since the request leads to the
    // program shutting down. Without a host the request is only acknowledged.
    m_context.SendOwn(source, CardOp::RemoteRestart, CardSub::RemoteRestart::Acknowledged);
    if (m_context.Host() != nullptr) {
        m_context.Host()->RequestProgramRestart(source);
    }
}

void CBkGndFileExchange::OnRestartAcknowledged(uint16_t source) {
    PostToExchangeWindow(kMsgRestartAcknowledged, 0, source);
}
