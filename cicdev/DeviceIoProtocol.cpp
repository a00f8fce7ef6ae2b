/*
 * Turns requests and replies into flat byte messages and back, and maps driver statuses to the
 * answers a client acts on. Each message is a fixed header of 32-bit fields followed by raw data
 * whose length is not sent: it is whatever the message holds after the header. Encoder and decoder
 * must therefore agree on field order and header size. The decoders check sizes before they read
 * any field.
 */
#include "cicdev/DeviceIoProtocol.h"

#include <cstdlib>
#include <cstring>

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t bytes[4];
    std::memcpy(bytes, &value, 4);
    out.insert(out.end(), bytes, bytes + 4);
}

// Does no bounds check: the caller must have made sure that offset + 4 lies within the message.
// The copy also spares the data from having to be aligned.
uint32_t GetU32(std::span<const uint8_t> in, size_t offset) {
    uint32_t value = 0;
    std::memcpy(&value, in.data() + offset, 4);
    return value;
}

}  // namespace

EDeviceAnswer AnswerForStatus(NTSTATUS status) {
    switch (status) {
        case STATUS_SUCCESS:
            return EDeviceAnswer::done;
        case STATUS_BUFFER_OVERFLOW:
            return EDeviceAnswer::retry;
        case STATUS_BUFFER_TOO_SMALL:
            return EDeviceAnswer::tooSmall;
        case STATUS_CANCELLED:
            return EDeviceAnswer::cancelled;
        case STATUS_NOT_IMPLEMENTED:
            return EDeviceAnswer::notImplemented;
        // Access denied and device busy look the same to the client; only the raw status in the
        // reply tells them apart.
        case STATUS_ACCESS_DENIED:
        case STATUS_DEVICE_BUSY:
            return EDeviceAnswer::busy;
        default:
            return EDeviceAnswer::failed;
    }
}

std::vector<uint8_t> EncodeDeviceRequest(const CDeviceRequest& request) {
    std::vector<uint8_t> out;
    out.reserve(kDeviceRequestHeaderBytes + request.m_input.size());
    PutU32(out, request.m_nSequence);
    PutU32(out, request.m_nControlCode);
    PutU32(out, request.m_nOutputLength);
    out.insert(out.end(), request.m_input.begin(), request.m_input.end());
    return out;
}

// The output's size is not checked here, but DecodeDeviceReply refuses a reply with more than
// kDeviceMaxTransfer bytes of it.
std::vector<uint8_t> EncodeDeviceReply(const CDeviceReply& reply) {
    std::vector<uint8_t> out;
    out.reserve(kDeviceReplyHeaderBytes + reply.m_output.size());
    PutU32(out, reply.m_nSequence);
    PutU32(out, reply.m_status);
    PutU32(out, reply.m_nInformation);
    PutU32(out, static_cast<uint32_t>(reply.m_answer));
    PutU32(out, reply.m_rxErrors.m_nBadLength);
    PutU32(out, reply.m_rxErrors.m_nRingOverflow);
    PutU32(out, reply.m_rxErrors.m_nQueueOverflow);
    out.insert(out.end(), reply.m_output.begin(), reply.m_output.end());
    return out;
}

std::optional<CDeviceRequest> DecodeDeviceRequest(std::span<const uint8_t> message) {
    // The header test must come first, as the unsigned subtraction would wrap for a shorter
    // message. A message of exactly 12 bytes is a request with empty input; 4108 bytes is the
    // longest accepted.
    if (message.size() < kDeviceRequestHeaderBytes ||
        message.size() - kDeviceRequestHeaderBytes > kDeviceMaxTransfer) {
        return std::nullopt;
    }
    CDeviceRequest request;
    request.m_nSequence = GetU32(message, 0);
    request.m_nControlCode = GetU32(message, 4);
    request.m_nOutputLength = GetU32(message, 8);
    // This length is a number the sender wrote, independent of the message's size, so it needs its
    // own limit.
    if (request.m_nOutputLength > kDeviceMaxTransfer) {
        return std::nullopt;
    }
    request.m_input.assign(message.begin() + kDeviceRequestHeaderBytes, message.end());
    return request;
}

std::optional<CDeviceReply> DecodeDeviceReply(std::span<const uint8_t> message) {
    if (message.size() < kDeviceReplyHeaderBytes ||
        message.size() - kDeviceReplyHeaderBytes > kDeviceMaxTransfer) {
        return std::nullopt;
    }
    CDeviceReply reply;
    reply.m_nSequence = GetU32(message, 0);
    reply.m_status = GetU32(message, 4);
    reply.m_nInformation = GetU32(message, 8);
    const uint32_t answer = GetU32(message, 12);
    // A number beyond the known answers, such as 9, is read as failed instead of becoming an
    // invalid enum value. This relies on failed staying the highest enumerator.
    reply.m_answer = answer <= static_cast<uint32_t>(EDeviceAnswer::failed)
                         ? static_cast<EDeviceAnswer>(answer)
                         : EDeviceAnswer::failed;
    reply.m_rxErrors.m_nBadLength = GetU32(message, 16);
    reply.m_rxErrors.m_nRingOverflow = GetU32(message, 20);
    reply.m_rxErrors.m_nQueueOverflow = GetU32(message, 24);
    reply.m_output.assign(message.begin() + kDeviceReplyHeaderBytes, message.end());
    return reply;
}

std::string DeviceSocketPathFromEnvironment() {
    const char* fromEnvironment = std::getenv("VEXL_CICDEV");
    return fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment
                                                                  : kDeviceDefaultSocketPath;
}
