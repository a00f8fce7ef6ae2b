/*
 * Keeps the latest reply of each test family and hands out copies of it. StorePacket overwrites
 * the previous reply and raises a counter, which TakePacket compares with the caller's own count
 * to tell new from seen. The window pointer shares the same lock but is independent: storing a
 * packet notifies nobody, so PostToWindow is a separate call.
 */
#include "runtime/core/threads/CDiagReplySlot.h"

#include <algorithm>

CDiagReplySlot DamAudioReplySlot;
CDiagReplySlot LoopTestReplySlot;
CDiagReplySlot ToneTestReplySlot;
CDiagReplySlot T1TestReplySlot;
CDiagReplySlot DownloadReplySlot;
CDiagReplySlot LineTestReplySlot;

void CDiagReplySlot::SetWindow(QObject* window) {
    const std::lock_guard lock(m_lock);
    m_window = window;
}

void CDiagReplySlot::DetachWindow(const QObject* window) {
    const std::lock_guard lock(m_lock);
    if (m_window.data() == window) {
        m_window = nullptr;
    }
}

QObject* CDiagReplySlot::GetWindow() const {
    const std::lock_guard lock(m_lock);
    return m_window.data();
}

bool CDiagReplySlot::PostToWindow(const std::function<void(QObject*)>& post) const {
    const std::lock_guard lock(m_lock);
    QObject* window = m_window.data();
    if (window == nullptr) {
        return false;
    }
    // Runs under m_lock, which is not recursive, so a callback that calls back into this slot
    // would deadlock.
    post(window);
    return true;
}

bool CDiagReplySlot::StorePacket(std::span<const uint8_t> packet) {
    if (packet.size() < CardPacket::kHeaderSize) {
        return false;
    }
    const size_t length = CardPacket::FramedSize(packet);
    if (packet.size() < length) {
        return false;
    }
    const std::lock_guard lock(m_lock);
    std::copy_n(packet.begin(), length, m_packet);
    ++m_stored;
    return true;
}

size_t CDiagReplySlot::GetPacket(std::span<uint8_t> buffer) const {
    const std::lock_guard lock(m_lock);
    const size_t length = std::min(CardPacket::ReceivedSize(m_packet), buffer.size());
    std::copy_n(m_packet, length, buffer.begin());
    return length;
}

size_t CDiagReplySlot::TakePacket(std::span<uint8_t> buffer, uint64_t& taken) const {
    const std::lock_guard lock(m_lock);
    // Replies overwritten between two takes are skipped: with m_stored at 3 and taken at 1, the
    // caller gets the third packet and taken becomes 3.
    if (m_stored == taken) {
        return 0;
    }
    taken = m_stored;
    const size_t length = std::min(CardPacket::ReceivedSize(m_packet), buffer.size());
    std::copy_n(m_packet, length, buffer.begin());
    return length;
}

uint64_t CDiagReplySlot::StoredCount() const {
    const std::lock_guard lock(m_lock);
    return m_stored;
}
