#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>

#include <QObject>
#include <QPointer>

#include "platform/CardPacket.h"

// A one-packet mailbox between the background diagnostics thread, which
// stores each card reply of a test family, and the diagnostics dialog of
// that family, which registers its window to be told and fetches the copy.
// Every operation holds the slot's lock for the copy alone, except the post
// to the window, which holds it until the post is done: a window detaches
// before it goes, and so is never posted to once it has detached.
class CDiagReplySlot {
public:
    // A packet is at most this long, header included.
    static constexpr size_t kMaxPacket = CardPacket::kMaxSize;

    // The window to tell of replies; null detaches. A window detaches
    // before it is destroyed (its destructor at the latest).
    void SetWindow(QObject* window);
    // Detaches the window when it is the one registered (another window
    // that took its place stays).
    void DetachWindow(const QObject* window);
    // The registered window, for a look at whether one is there; only
    // PostToWindow may hand it to anything that uses it.
    QObject* GetWindow() const;
    // Calls `post` with the registered window while holding the slot, so the
    // window cannot detach and go meanwhile; nothing without a window.
    // `post` only queues (posting an event does not call into the window)
    // and must not use the slot. True when a window was there.
    bool PostToWindow(const std::function<void(QObject*)>& post) const;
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
