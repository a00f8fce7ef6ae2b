#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <string>
#include <utility>

// One internal notification on its way to the main frame: the id, the
// parameter (a 32-bit value or a pointer-sized handle, as the id's row of
// the route table says) and, for the ids whose data lives in a record, a
// copy of that record owned by the notification itself. The poster's record
// may be gone or overwritten by the time the main thread handles the id,
// so the data travels by value and is freed with the notification, handled
// or dropped.
class CNotification {
public:
    CNotification() = default;
    explicit CNotification(uint32_t id, intptr_t param = 0) : m_id(id), m_param(param) {}
    template <typename T>
    CNotification(uint32_t id, intptr_t param, T payload)
        : m_id(id), m_param(param), m_payload(std::move(payload)) {}

    uint32_t Id() const { return m_id; }
    intptr_t Param() const { return m_param; }
    const std::any& Payload() const { return m_payload; }
    bool HasPayload() const { return m_payload.has_value(); }
    // The payload when it is of type T, else null.
    template <typename T>
    const T* PayloadAs() const {
        return std::any_cast<T>(&m_payload);
    }

private:
    uint32_t m_id = 0;
    intptr_t m_param = 0;
    std::any m_payload;
};

// The record of "Remote Position Assignment" (32825): the 12-byte
// assignment record of the status thread (position card index, assignment
// index, channel, 32-bit assigned flag, position that made the change; all
// little-endian).
struct SRemoteAssignment {
    std::array<uint8_t, 12> record{};

    // The channel in record form (card index in bits 0-7, TRI receiver
    // number in bits 12-15).
    uint16_t Channel() const { return static_cast<uint16_t>(record[4] | (record[5] << 8)); }
    uint32_t AssignedFlag() const {
        return static_cast<uint32_t>(record[6]) | (static_cast<uint32_t>(record[7]) << 8) |
               (static_cast<uint32_t>(record[8]) << 16) | (static_cast<uint32_t>(record[9]) << 24);
    }
};

// The target of "Set View Focus" (32851): the screen view, as the opaque
// handle the window layer gave it. The view is looked up again on the main
// thread before it is used, so a view closed meanwhile is skipped.
struct SViewFocusTarget {
    void* view = nullptr;
};

// The network server's dropped-call record of "Abandoned Call Data"
// (32929): the whole datagram as received. The call queue keys are given
// this object, never the bare bytes, since the datagram's own count may lie.
struct SAbandonedCallData {
    std::string datagram;
};

// The page record of "Site Information Ready" (32940) and "Call Notes Ready"
// (32941): the 32-bit key (site key or call reference) and the location of
// the page to show.
struct SServerPage {
    int32_t value = 0;
    std::string location;
};
