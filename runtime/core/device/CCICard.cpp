#include "runtime/core/device/CCICard.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/CardPacket.h"
#include "platform/Log.h"

IMPLEMENT_RUNTIME_CLASS(CCICard, CObject)

namespace {

constexpr std::chrono::milliseconds kOpenTimeout{5000};
constexpr std::chrono::milliseconds kSendTimeout{1000};

}  // namespace

CCICard::CCICard()
    : m_strDevicePath(DeviceSocketPathFromEnvironment()), m_spin(DeviceSpinFromEnvironment()) {}

CCICard::~CCICard() {
    CCICard::Close();
}

int CCICard::IsOpen() {
    return m_bOpen.load();
}

int CCICard::Open() {
    if (m_bOpen.load() != 0) {
        return 1;
    }
    if (!NT_SUCCESS(m_device.Connect(m_strDevicePath, kOpenTimeout))) {
        return 0;
    }
    {
        std::lock_guard lock(m_readLock);
        m_readAhead.clear();
        m_nPendingRead = 0;
        m_nDroppedReads = 0;
        m_bLoggedTooLong = false;
        m_bLoggedMalformed = false;
    }
    m_bOpen = 1;
    // Handshake: one byte of value 1 to the card's control port.
    const uint8_t one = 1;
    const uint32_t sequence = m_device.Submit(IOCTL_CICDEV_WRITE_CONTROL, std::span(&one, 1), 0);
    CDeviceReply reply;
    if (sequence == 0 ||
        m_device.Await(sequence, kOpenTimeout, &reply, m_spin.load()) != CCicDevConnection::EWait::reply) {
        return 0;
    }
    NoteErrors(reply);
    return reply.m_answer == EDeviceAnswer::done ? 1 : 0;
}

int CCICard::SendPacket(const uint8_t* pPacket, int /*nUnused*/) {
    std::lock_guard lock(m_deviceLock);
    if (m_bOpen.load() == 0 || pPacket == nullptr) {
        return 0;
    }
    // The driver gets a 255-byte buffer whose first byte 6 + 7 bytes are the
    // packet; only those bytes are read from the caller's packet.
    const size_t length = CardPacket::TotalSize(std::span(pPacket, CardPacket::kHeaderSize));
    if (length > CardPacket::kMaxSize) {
        return 0;
    }
    CardPacket::Buffer buffer{};
    std::memcpy(buffer.data(), pPacket, length);
    const uint32_t sequence = m_device.Submit(IOCTL_CICDEV_SEND_PACKET, buffer, 0);
    if (sequence == 0) {
        return 0;
    }
    CDeviceReply reply;
    if (m_device.Await(sequence, kSendTimeout, &reply, m_spin.load()) != CCicDevConnection::EWait::reply) {
        m_device.Forget(sequence);
        return 0;
    }
    NoteErrors(reply);
    return reply.m_answer == EDeviceAnswer::done ? 1 : 0;
}

int CCICard::WaitForSendRoom(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    {
        std::lock_guard room(m_roomLock);
        ++m_nRoomWaiters;
    }
    const ERoomAnswer answer = AwaitSendRoom(deadline);
    std::lock_guard room(m_roomLock);
    --m_nRoomWaiters;
    return answer == ERoomAnswer::room ? 1 : 0;
}

CCICard::ERoomAnswer CCICard::AwaitSendRoom(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock room(m_roomLock);
    while (m_bRoomAsked) {
        // Another sender has asked already. The device answers one wait at
        // a time (a second would end the first with no room), so this one
        // takes the same answer.
        const uint64_t round = m_nRoomRound;
        if (!m_roomAnswered.wait_until(room, deadline, [this, round] { return m_nRoomRound != round; })) {
            return ERoomAnswer::timedOut;
        }
        if (m_roomAnswer == ERoomAnswer::cannotTell) {
            room.unlock();
            std::this_thread::sleep_until(deadline);  // the whole pause
            return ERoomAnswer::cannotTell;
        }
        if (m_roomAnswer != ERoomAnswer::timedOut) {
            return m_roomAnswer;
        }
        // The asker's own time ran out: this one asks while its time lasts.
    }
    m_bRoomAsked = true;
    room.unlock();
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const ERoomAnswer answer = AskForSendRoom(std::max(left, std::chrono::milliseconds::zero()));
    room.lock();
    m_bRoomAsked = false;
    m_roomAnswer = answer;
    ++m_nRoomRound;
    room.unlock();
    m_roomAnswered.notify_all();
    if (answer == ERoomAnswer::cannotTell) {
        std::this_thread::sleep_until(deadline);  // the whole pause
    }
    return answer;
}

CCICard::ERoomAnswer CCICard::AskForSendRoom(std::chrono::milliseconds timeout) {
    uint32_t sequence = 0;
    {
        // Asked under the device lock, so that a send in progress has had
        // its answer first and the device looks at the card after it. The
        // wait itself holds no lock: other sends go on meanwhile.
        std::lock_guard lock(m_deviceLock);
        if (m_bOpen.load() != 0) {
            sequence = m_device.Submit(kDeviceAwaitSendRoom, std::span<const uint8_t>(), 0);
        }
    }
    if (sequence == 0) {
        return ERoomAnswer::cannotTell;
    }
    CDeviceReply reply;
    switch (m_device.Await(sequence, timeout, &reply)) {
        case CCicDevConnection::EWait::reply:
            NoteErrors(reply);
            if (reply.m_answer == EDeviceAnswer::notImplemented) {
                return ERoomAnswer::cannotTell;  // a daemon that cannot tell
            }
            return reply.m_answer == EDeviceAnswer::done ? ERoomAnswer::room : ERoomAnswer::noRoom;
        case CCicDevConnection::EWait::timeout:
            m_device.Forget(sequence);
            return ERoomAnswer::timedOut;
        case CCicDevConnection::EWait::closed:
            break;
    }
    return ERoomAnswer::cannotTell;
}

int CCICard::SendRoomWaiters() {
    std::lock_guard room(m_roomLock);
    return m_nRoomWaiters;
}

int CCICard::ReadPacket(uint8_t* pBuffer, uint32_t dwWait) {
    if (m_bOpen.load() == 0 || pBuffer == nullptr) {
        return 0;
    }
    std::lock_guard lock(m_readLock);
    if (!m_readAhead.empty()) {
        std::memcpy(pBuffer, m_readAhead.front().data(), m_readAhead.front().size());
        m_readAhead.pop_front();
        return 1;
    }
    if (m_nPendingRead == 0) {
        const uint8_t batch = kDeviceMaxBatch;
        m_nPendingRead =
            m_device.Submit(IOCTL_CICDEV_READ_PACKET, std::span(&batch, 1), CardPacket::kMaxSize);
        if (m_nPendingRead == 0) {
            return 0;
        }
    }
    std::optional<std::chrono::milliseconds> timeout;
    if (dwWait != kInfinite) {
        timeout = std::chrono::milliseconds(dwWait);
    }
    CDeviceReply reply;
    switch (m_device.Await(m_nPendingRead, timeout, &reply)) {
        case CCicDevConnection::EWait::timeout:
            return 0;
        case CCicDevConnection::EWait::closed:
            m_nPendingRead = 0;
            return 0;
        case CCicDevConnection::EWait::reply:
            break;
    }
    m_nPendingRead = 0;
    NoteErrors(reply);
    if (reply.m_answer != EDeviceAnswer::done || reply.m_output.empty()) {
        return 0;
    }
    // The reply holds the first packet (its byte count long) and the packets
    // behind it, each its length byte + 7 bytes long. A packet is handed out
    // only when it fits the caller's 255-byte buffer: one that does not, or
    // whose length byte disagrees with its size, is dropped and counted.
    std::span<const uint8_t> rest(reply.m_output);
    const size_t first = std::min<size_t>(rest.size(), reply.m_nInformation);
    // The first packet that fits goes straight to the caller; only those
    // behind it are queued.
    uint8_t* pUnfilled = pBuffer;
    TakeReadPacket(rest.first(first), pUnfilled);
    rest = rest.subspan(first);
    while (!rest.empty()) {
        const size_t length =
            rest.size() >= CardPacket::kHeaderSize ? CardPacket::TotalSize(rest) : rest.size();
        if (length > rest.size()) {
            TakeReadPacket(rest, pUnfilled);  // cut short: counted as dropped
            break;
        }
        TakeReadPacket(rest.first(length), pUnfilled);
        rest = rest.subspan(length);
    }
    return pUnfilled == nullptr ? 1 : 0;
}

void CCICard::TakeReadPacket(std::span<const uint8_t> packet, uint8_t*& pBuffer) {
    const bool tooLong = packet.size() > CardPacket::kMaxSize;
    if (tooLong || packet.size() < CardPacket::kHeaderSize ||
        CardPacket::TotalSize(packet) != packet.size()) {
        m_nDroppedReads.fetch_add(1);
        // The first of each kind is logged; later ones only counted, so that
        // a peer sending nothing else cannot flood the log.
        bool& logged = tooLong ? m_bLoggedTooLong : m_bLoggedMalformed;
        if (!logged) {
            logged = true;
            LogLine(std::string("card device: dropped a received packet of ") +
                    std::to_string(packet.size()) +
                    (tooLong ? " bytes, longer than the 255-byte buffer"
                             : " bytes whose length byte does not match its size") +
                    "; later ones are only counted");
        }
        return;
    }
    if (pBuffer != nullptr) {
        std::memcpy(pBuffer, packet.data(), packet.size());
        pBuffer = nullptr;
        return;
    }
    m_readAhead.emplace_back(packet.begin(), packet.end());
}

uint32_t CCICard::GetDroppedReadPackets() const {
    return m_nDroppedReads.load();
}

int CCICard::Close() {
    const bool wasOpen = m_bOpen.exchange(0) != 0;
    m_device.Close();
    return wasOpen ? 1 : 0;
}

int CCICard::Write(const uint8_t* /*pBytes*/, int /*nCount*/) {
    return 1;
}

int CCICard::IsDisconnected() {
    return 0;
}

int CCICard::IsCam() {
    return 0;
}

CDeviceRxErrors CCICard::GetReceiveErrors() {
    std::lock_guard lock(m_errorsLock);
    CDeviceRxErrors errors = m_rxErrors;
    errors.m_nReadDropped = m_nDroppedReads.load();
    errors.m_nHandOffDropped = m_nHandOffDrops.load();
    return errors;
}

void CCICard::NoteErrors(const CDeviceReply& reply) {
    std::lock_guard lock(m_errorsLock);
    m_rxErrors = reply.m_rxErrors;
}
