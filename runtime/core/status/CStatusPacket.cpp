/*
 * Cuts a received buffer to the length its header declares and gives bounded views into it;
 * nothing is copied, so the buffer must outlive the packet object and its views.
 */
#include "runtime/core/status/CStatusPacket.h"

#include <algorithm>

CStatusPacket::CStatusPacket(std::span<const uint8_t> buffer) {
    if (buffer.size() < CardPacket::kHeaderSize) {
        return;
    }
    m_bytes = buffer.first(std::min(buffer.size(), CardPacket::TotalSize(buffer)));
}

std::span<const uint8_t> CStatusPacket::Range(size_t first, size_t count, bool* ok) const {
    // Comparing count with what is left, not first + count with the size, keeps a huge count from
    // wrapping round.
    const bool inside = first <= m_bytes.size() && count <= m_bytes.size() - first;
    if (ok != nullptr) {
        *ok = inside;
    }
    return inside ? m_bytes.subspan(first, count) : std::span<const uint8_t>{};
}

std::string_view CStatusPacket::Text(size_t first, size_t max) const {
    if (first >= m_bytes.size()) {
        return {};
    }
    const auto rest = m_bytes.subspan(first, std::min(max, m_bytes.size() - first));
    const auto end = std::find(rest.begin(), rest.end(), uint8_t{0});
    return {reinterpret_cast<const char*>(rest.data()), static_cast<size_t>(end - rest.begin())};
}
