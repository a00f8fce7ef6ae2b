#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <span>

#include <QPointer>

#include "platform/CConfigZipBounds.h"

class CBkGndDiagContext;
class QObject;

// The services between positions: the programming file status, the file
// transfer block by block (sending and receiving), the expansion of a
// received archive and the remote restart. Their news go to the window the
// technician's dialog named.
//
// A peer names nothing on this position's disk: the only file it may send
// is the programming archive, which is written under the root folder as
// "PgmFiles.zip" through a temporary file renamed at the end, and the only
// archive it may have expanded is that one, into the groups folder, with
// every member checked first. The offer's size bounds the transfer: an
// offer larger than kMaxArchiveBytes is not taken, and a block beyond the
// size offered ends it. The sender keeps to the same bound: a larger file
// is never offered. Offers, blocks, expansions, status replies and
// restarts are taken only from a PIC of the position map.
//
// A failed expansion is answered with one byte after the failure: the
// result of the expansion (a configuration archive's result: refused, too
// many files, too large, too deep, damaged, not written). A sender that
// reads no payload still takes it as the failure it is; an answer without
// the byte (from a position that does not send it) gives the reason 0.
//
// Threading: the owning thread takes the packets and checks the time-out;
// the dialogs (any thread) set the window and start and reset a transfer.
// The sender's side and the window are under the window lock; the receiving
// side is the owning thread's.
class CBkGndFileExchange {
public:
    // Window messages to the diagnostics dialogs and the main window.
    static constexpr uint32_t kMsgProgramInfo = 1049;
    static constexpr uint32_t kMsgTransferProgress = 1050;
    static constexpr uint32_t kMsgTransferVerified = 1051;
    static constexpr uint32_t kMsgTransferFailed = 1052;
    static constexpr uint32_t kMsgArchiveExpanded = 1053;
    // wParam: the reason the target gave (a configuration archive's
    // result), 0 when it gave none.
    static constexpr uint32_t kMsgExpansionFailed = 1054;
    static constexpr uint32_t kMsgRestartAcknowledged = 1056;

    // The largest archive a position takes, and so the largest file offered:
    // what an archive's members may hold together. An archive of that much
    // data that does not compress is larger by its headers; it is not sent.
    static constexpr uint64_t kMaxArchiveBytes = kZipMaxTotalBytes;

    explicit CBkGndFileExchange(CBkGndDiagContext& context);

    // The window that hears of program file information, transfer progress,
    // expansion and restarts (null: none).
    void SetExchangeWindow(QObject* window);
    // Offers the file to the position at `destination`; its news go to
    // `window`. A file larger than kMaxArchiveBytes is not offered: the
    // transfer fails at once (kMsgTransferFailed) and nothing is sent.
    void StartFileSend(const std::filesystem::path& path, uint16_t destination, QObject* window);
    // Gives up the running transfer.
    void ResetFileSend();
    int GetFileSendState() const;
    // One step of the owning thread: a transfer silent too long failed.
    void CheckFileSendTimeout();

    // The packets between positions.
    void OnProgramInfoRequest(uint16_t source);
    void OnProgramInfo(std::span<const uint8_t> packet, uint16_t source);
    void OnFileTransfer(std::span<const uint8_t> packet, uint16_t source);
    void OnExpandArchive(std::span<const uint8_t> packet, uint16_t source);
    void OnExpandResult(std::span<const uint8_t> packet, uint16_t source, bool expanded);
    void OnRestartRequest(uint16_t source);
    void OnRestartAcknowledged(uint16_t source);

private:
    // A PIC of the position map other than this position's own road.
    bool IsPositionSource(uint16_t source) const;
    void PostToExchangeWindow(uint32_t message, uintptr_t wParam, uint16_t source);
    bool SendNextBlock();
    void StartReceiving(std::span<const uint8_t> packet, uint16_t source);
    void WriteBlock(std::span<const uint8_t> packet);
    // Ends the transfer being received and removes what came of it.
    void DropReceiving();
    void AnswerCheckValues();

    CBkGndDiagContext& m_context;
    mutable std::mutex m_windowLock;
    int m_sendState = 0;
    uint16_t m_sendDestination = 0;
    uint64_t m_bytesSent = 0;
    uint64_t m_sendSize = 0;
    std::filesystem::path m_sendPath;
    uint32_t m_sendActivity = 0;
    QPointer<QObject> m_exchangeWindow;
    bool m_receiving = false;
    uint16_t m_receiveSender = 0;
    // The size the sender offered and the bytes written so far.
    uint64_t m_receiveSize = 0;
    uint64_t m_receivedBytes = 0;
    std::filesystem::path m_receivePath;
    std::filesystem::path m_receiveTemp;
};
