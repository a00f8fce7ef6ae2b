#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>

#include <QObject>
#include <QPointer>

#include "platform/CardPacket.h"

// A one-packet mailbox between the background diagnostics thread, which
// stores each card reply of a test family, and the diagnostics dialog of
// that family, which registers its window to be told and fetches the copy.
// Every operation holds the slot's lock for the copy alone.
class CDiagReplySlot {
public:
    // A packet is at most this long, header included.
    static constexpr size_t kMaxPacket = CardPacket::kMaxSize;

    // The window to tell of replies; null detaches. A window that goes away
    // reads as null.
    void SetWindow(QObject* window);
    QObject* GetWindow() const;
    // Keeps a copy of the packet: its header and the payload length of
    // byte 6, at most kMaxPacket bytes in all. A packet shorter than its
    // header, or than the length it gives, is refused (false) and the last
    // copy stays.
    bool StorePacket(std::span<const uint8_t> packet);
    // Copies the kept packet into buffer (at most kMaxPacket bytes, and no
    // more than buffer holds); returns the number of bytes copied.
    size_t GetPacket(std::span<uint8_t> buffer) const;
    // As GetPacket, but only a packet stored since the caller last took
    // one: `taken` holds the caller's count of the replies it has seen
    // (start it at 0) and is moved on. 0 when no new reply came, so a
    // reply told of twice is read once.
    size_t TakePacket(std::span<uint8_t> buffer, uint64_t& taken) const;
    // How many packets the slot has kept so far.
    uint64_t StoredCount() const;

private:
    mutable std::mutex m_lock;
    QPointer<QObject> m_window;
    uint8_t m_packet[kMaxPacket] = {};
    uint64_t m_stored = 0;
};

// The six slots of the diagnostics test families.
extern CDiagReplySlot DamAudioReplySlot;
extern CDiagReplySlot LoopTestReplySlot;
extern CDiagReplySlot ToneTestReplySlot;
extern CDiagReplySlot T1TestReplySlot;
extern CDiagReplySlot DownloadReplySlot;
extern CDiagReplySlot LineTestReplySlot;
