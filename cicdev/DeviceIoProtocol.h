#pragma once

#include "cicdev/NtStatus.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The messages a card-device client and the driver daemon exchange over a
// local SOCK_SEQPACKET socket, one request or reply per message.
//
// After the connection is accepted the daemon sends one reply with sequence
// number 0: the result of opening the device (success, or refused because
// another client holds the device). Every request then gets exactly one reply
// carrying the request's sequence number; replies to different requests may
// arrive in any order (a pending read is answered when a packet comes).
//
// A read request whose input is one byte n (2 to kDeviceMaxBatch) asks for
// up to n packets: the daemon reads the first as for any read (pending until
// one comes), then reads on only while further packets already wait in its
// receive queue. The reply's output holds the packets back to back (each is its
// length byte 6 + 7 bytes long) and its byte count is the first packet's
// length. The device thus hands a stream of packets over in few messages.
//
// Layout (host byte order, the socket is local):
//   request: sequence (u32), control code (u32), output length (u32), input bytes
//   reply:   sequence (u32), status (u32), byte count (u32), answer (u32),
//            receive errors: bad length (u32), ring overflow (u32),
//            queue overflow (u32), output bytes

// Where the daemon serves the device and the client looks for it: $VEXL_CICDEV
// when set and not empty, else the default.
constexpr const char* kDeviceDefaultSocketPath = "/run/vexl/cicdev";
std::string DeviceSocketPathFromEnvironment();

// The three device controls of the card driver.
constexpr uint32_t IOCTL_CICDEV_WRITE_CONTROL = 0x222EE4;  // write one byte to the control port
constexpr uint32_t IOCTL_CICDEV_SEND_PACKET = 0x222EEC;    // send one packet (at most 255 bytes)
constexpr uint32_t IOCTL_CICDEV_READ_PACKET = 0x222F10;    // read one packet, pending until one arrives

// Not a control of the driver but of the daemon: answered (done, no output)
// as soon as the driver would take a packet, that is once the card has taken
// the packet sent before; pending until then. A sender whose packet was
// refused (retry) asks it and tries again when it is answered, so the try
// goes out the moment the card has room and not after a fixed pause. A
// client waits for room once at a time: a newer wait answers one still
// pending with retry.
constexpr uint32_t kDeviceAwaitSendRoom = 0x00564531;

// What a status means to the client.
enum class EDeviceAnswer : uint32_t {
    done = 0,            // completed with success
    retry = 1,           // the card has not taken the previous packet, or the packet was refused
    tooSmall = 2,        // the buffer cannot hold what was asked
    cancelled = 3,       // the request was cancelled (device closed)
    notImplemented = 4,  // unknown control code
    busy = 5,            // the device is held by another client, or a read is already pending
    failed = 6,          // any other failure
};

EDeviceAnswer AnswerForStatus(NTSTATUS status);

// Receive errors the driver has counted since the device was opened.
struct CDeviceRxErrors {
    uint32_t m_nBadLength = 0;      // receive-area length byte above 248
    uint32_t m_nRingOverflow = 0;   // packet dropped because the receive ring was full
    uint32_t m_nQueueOverflow = 0;  // packet dropped because the daemon's receive queue was full
    // Packet the client itself dropped: longer than its 255-byte buffer or
    // not well formed. Counted by the client, never sent on the socket.
    uint32_t m_nReadDropped = 0;
    // Packet the receive thread could not hand to the worker it goes to:
    // that worker's queue stayed full. Counted by the client too.
    uint32_t m_nHandOffDropped = 0;
};

struct CDeviceRequest {
    uint32_t m_nSequence = 0;
    uint32_t m_nControlCode = 0;
    uint32_t m_nOutputLength = 0;
    std::vector<uint8_t> m_input;
};

struct CDeviceReply {
    uint32_t m_nSequence = 0;
    NTSTATUS m_status = STATUS_SUCCESS;
    uint32_t m_nInformation = 0;
    EDeviceAnswer m_answer = EDeviceAnswer::done;
    CDeviceRxErrors m_rxErrors;
    std::vector<uint8_t> m_output;
};

constexpr size_t kDeviceRequestHeaderBytes = 12;
constexpr size_t kDeviceReplyHeaderBytes = 28;
// Largest input or output a request may carry; larger requests are refused.
constexpr size_t kDeviceMaxTransfer = 4096;
constexpr size_t kDeviceMaxMessage = kDeviceReplyHeaderBytes + kDeviceMaxTransfer;
// Most packets one read request may ask for.
constexpr uint8_t kDeviceMaxBatch = 8;

std::vector<uint8_t> EncodeDeviceRequest(const CDeviceRequest& request);
std::vector<uint8_t> EncodeDeviceReply(const CDeviceReply& reply);
// Decoders answer nothing for a message too short for its header or whose
// data exceeds the transfer limit.
std::optional<CDeviceRequest> DecodeDeviceRequest(std::span<const uint8_t> message);
std::optional<CDeviceReply> DecodeDeviceReply(std::span<const uint8_t> message);
