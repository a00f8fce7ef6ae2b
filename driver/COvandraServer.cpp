#include "driver/COvandraServer.h"

#include "cicdev/DeviceIoProtocol.h"
#include "driver/CicDev.h"
#include "driver/SeqPacketListener.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

namespace {

// Requests served in one go before the loop looks at poll again (stop, a
// second client).
constexpr int kServeBurst = 64;

void SendReply(const std::shared_ptr<COvandraServer::CConnection>& connection, uint32_t sequence,
               NTSTATUS status, uint32_t information, const CDeviceRxErrors& errors,
               std::span<const uint8_t> output) {
    CDeviceReply reply;
    reply.m_nSequence = sequence;
    reply.m_status = status;
    reply.m_nInformation = information;
    reply.m_answer = AnswerForStatus(status);
    reply.m_rxErrors = errors;
    reply.m_output.assign(output.begin(), output.end());
    connection->Send(EncodeDeviceReply(reply));
}

// A seqpacket socket reads 0 bytes both for an empty message and at the end
// of the connection; only the latter shows as a hang-up.
bool PeerHungUp(int fd) {
    pollfd pfd{fd, POLLRDHUP, 0};
    return ::poll(&pfd, 1, 0) != 0 && (pfd.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

COvandraServer::CConnection::CConnection(CUniqueFd fd, std::chrono::microseconds sendTimeout)
    : m_fd(std::move(fd)) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(sendTimeout);
    const timeval timeout{static_cast<time_t>(seconds.count()),
                          static_cast<suseconds_t>((sendTimeout - seconds).count())};
    (void)::setsockopt(m_fd.Get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
}

void COvandraServer::CConnection::Send(const std::vector<uint8_t>& message) {
    std::lock_guard lock(m_lock);
    if (!m_fd.IsValid()) {
        return;
    }
    // A client that has gone away is noticed by the serving loop. One that
    // leaves its replies unread until the send times out is cut off, so it
    // cannot hold up the thread answering it (the deferred calls' among them).
    if (::send(m_fd.Get(), message.data(), message.size(), MSG_NOSIGNAL) < 0 &&
        (errno == EAGAIN || errno == EWOULDBLOCK)) {
        std::fprintf(stderr, "ovandra: client does not read its replies; dropping it\n");
        (void)::shutdown(m_fd.Get(), SHUT_RDWR);
    }
}

void COvandraServer::CConnection::Close() {
    // Shut down first, without the lock, so a reply blocked on a client that
    // does not read ends now instead of at its timeout. Only the serving
    // thread closes, so the descriptor is not reset meanwhile.
    (void)::shutdown(m_fd.Get(), SHUT_RDWR);
    std::lock_guard lock(m_lock);
    m_fd.Reset();
}

COvandraServer::COvandraServer(CUserKernel& kernel, std::string socketPath, size_t rxQueueCapacity)
    : m_kernel(kernel),
      m_strSocketPath(std::move(socketPath)),
      m_spin(DeviceSpinFromEnvironment()),
      m_request(kDeviceMaxMessage + 1),
      m_rxQueue(kernel, rxQueueCapacity),
      m_roomEvent(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    m_kernel.SetInterruptServedHook([this] {
        if (m_bRoomWanted.load()) {
            const uint64_t one = 1;
            (void)::write(m_roomEvent.Get(), &one, sizeof(one));
        }
    });
}

COvandraServer::~COvandraServer() {
    m_kernel.SetInterruptServedHook(nullptr);
    DropClient();
    if (m_listenFd.IsValid()) {
        m_listenFd.Reset();
        std::error_code ec;
        std::filesystem::remove(m_strSocketPath, ec);
    }
}

bool COvandraServer::Listen(std::string* error) {
    if (!MakeWakePipe(&m_wakeRead, &m_wakeWrite, error)) {
        return false;
    }
    m_listenFd = ListenSeqPacket(m_strSocketPath, error);
    return m_listenFd.IsValid();
}

void COvandraServer::Stop() {
    if (m_wakeWrite.IsValid()) {
        const char byte = 1;
        (void)::write(m_wakeWrite.Get(), &byte, 1);
    }
}

void COvandraServer::Run() {
    for (;;) {
        pollfd fds[4] = {{m_wakeRead.Get(), POLLIN, 0},
                         {m_listenFd.Get(), POLLIN, 0},
                         {-1, POLLIN, 0},
                         {m_roomEvent.Get(), POLLIN, 0}};
        if (m_client != nullptr) {
            fds[2].fd = m_client->Fd();
        }
        m_bAsleep = true;
        const int ready = ::poll(fds, 4, -1);
        m_bAsleep = false;
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            std::fprintf(stderr, "ovandra: poll: %s\n", std::strerror(errno));
            return;
        }
        if (fds[0].revents != 0) {
            return;
        }
        if (fds[3].revents != 0) {
            uint64_t count = 0;
            (void)::read(m_roomEvent.Get(), &count, sizeof(count));
        }
        if (fds[2].revents != 0 && !ServeClient()) {
            DropClient();
        }
        AnswerRoomWaiters();
        if (fds[1].revents != 0) {
            Accept();
        }
    }
}

void COvandraServer::Accept() {
    CUniqueFd fd(::accept4(m_listenFd.Get(), nullptr, nullptr, SOCK_CLOEXEC));
    if (!fd.IsValid()) {
        return;
    }
    auto connection = std::make_shared<CConnection>(std::move(fd), m_replyTimeout.load());
    std::shared_ptr<CFileObject> file;
    const NTSTATUS status = m_kernel.CreateFile(kCicDevLinkName, &file);
    SendReply(connection, 0, status, 0, {}, {});
    if (!NT_SUCCESS(status)) {
        std::fprintf(stderr, "ovandra: client refused (status 0x%08X)\n", status);
        connection->Close();
        return;
    }
    m_client = std::move(connection);
    m_file = std::move(file);
    CDeviceObject* device = m_file->m_pDeviceObject;
    m_rxQueue.Start(
        m_file, [this, connection = m_client, device](uint32_t sequence, NTSTATUS status,
                                                      uint32_t information, std::span<const uint8_t> output) {
            SendReply(connection, sequence, status, information, RxErrors(device), output);
        });
}

bool COvandraServer::ServeClient() {
    // Serves every request already waiting, so a client that sends while
    // the previous request was being served costs no extra poll; a client
    // that sends again within the spin time finds this thread awake. The
    // driver's stall after a send is spent after the send's answer has gone,
    // reading the next request meanwhile, so the stall overlaps the client's
    // handling of the answer.
    struct CEndStalls {
        CUserKernel& m_kernel;
        ~CEndStalls() { m_kernel.EndDeferredStalls(); }
    } endStalls{m_kernel};
    auto spinEnd = std::chrono::steady_clock::time_point::min();
    for (int served = 0; served < kServeBurst;) {
        const ssize_t received =
            ::recv(m_client->Fd(), m_request.data(), m_request.size(), MSG_DONTWAIT | MSG_TRUNC);
        if (received == 0 && PeerHungUp(m_client->Fd())) {
            return false;
        }
        if (received < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                return false;
            }
            if (const std::chrono::nanoseconds left = m_kernel.NotedStallLeft(); left.count() > 0) {
                AwaitRequest(left);
                continue;
            }
            m_kernel.EndDeferredStalls();
            if (DeviceSpinAgain(spinEnd)) {
                continue;
            }
            return true;
        }
        m_kernel.EndDeferredStalls();
        m_kernel.DeferStalls();
        if (ServeRequest(static_cast<size_t>(received)) && DeviceSpinWorthwhile() && SpinWithinShare()) {
            spinEnd = std::chrono::steady_clock::now() + m_spin.load();
        }
        ++served;
    }
    return true;
}

void COvandraServer::AwaitRequest(std::chrono::nanoseconds timeout) {
    pollfd pfd{m_client->Fd(), POLLIN, 0};
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(timeout);
    const timespec wait{static_cast<time_t>(seconds.count()), static_cast<long>((timeout - seconds).count())};
    (void)::ppoll(&pfd, 1, &wait, nullptr);
}

bool COvandraServer::SpinWithinShare() {
    return m_spinShare.PauseDue() == std::chrono::nanoseconds::zero();
}

bool COvandraServer::ServeRequest(size_t length) {
    const std::optional<CDeviceRequest> request =
        length <= kDeviceMaxMessage ? DecodeDeviceRequest(std::span(m_request.data(), length)) : std::nullopt;
    if (!request.has_value()) {
        uint32_t sequence = 0;
        if (length >= 4) {
            std::memcpy(&sequence, m_request.data(), 4);
        }
        std::fprintf(stderr, "ovandra: malformed request of %zu bytes refused\n", length);
        SendReply(m_client, sequence, STATUS_INVALID_PARAMETER, 0, {}, {});
        return true;
    }
    if (request->m_nControlCode == IOCTL_CICDEV_READ_PACKET) {
        // Served from the receive queue; one input byte may ask for a batch.
        const uint32_t count = request->m_input.size() == 1 ? request->m_input[0] : 1;
        m_rxQueue.Read(request->m_nSequence, request->m_nOutputLength,
                       std::clamp<uint32_t>(count, 1, kDeviceMaxBatch));
        return false;
    }
    if (request->m_nControlCode == kDeviceAwaitSendRoom) {
        // The client waits for room one wait at a time: one still here was
        // given up. It is answered (no room), so the client forgets it and
        // a card that never takes a packet leaves nothing piling up.
        for (const uint32_t given : std::exchange(m_roomWaiters, {})) {
            SendReply(m_client, given, STATUS_BUFFER_OVERFLOW, 0, {}, {});
        }
        // Wanted before the look at the state: an interrupt that makes room
        // after the look then wakes the serving thread.
        m_roomWaiters.push_back(request->m_nSequence);
        m_nRoomWaits.fetch_add(1);
        m_bRoomWanted.store(true);
        AnswerRoomWaiters();
        return false;
    }
    CDeviceObject* device = m_file->m_pDeviceObject;
    const uint32_t sequence = request->m_nSequence;
    std::shared_ptr<CConnection> connection = m_client;
    const std::shared_ptr<CIrp> irp =
        m_kernel.DeviceIoControl(m_file, request->m_nControlCode, request->m_input, request->m_nOutputLength,
                                 [this, connection, device, sequence](const CIrp& done) {
                                     SendReply(connection, sequence, done.m_status, done.m_information,
                                               RxErrors(device), done.Output());
                                 });
    return irp->m_bCompleted.load();
}

CDeviceRxErrors COvandraServer::RxErrors(CDeviceObject* device) const {
    CDeviceRxErrors errors = CicDevGetRxErrors(device);
    errors.m_nQueueOverflow = m_rxQueue.Overflows();
    return errors;
}

void COvandraServer::AnswerRoomWaiters() {
    if (m_roomWaiters.empty() || m_file == nullptr || m_client == nullptr) {
        return;
    }
    CDeviceObject* device = m_file->m_pDeviceObject;
    if (CicDevGetState(CicDevExtensionOf(device)) != kCicDevStateReady) {
        return;
    }
    m_bRoomWanted.store(false);
    for (const uint32_t sequence : std::exchange(m_roomWaiters, {})) {
        SendReply(m_client, sequence, STATUS_SUCCESS, 0, RxErrors(device), {});
    }
}

void COvandraServer::DropClient() {
    m_roomWaiters.clear();
    m_bRoomWanted.store(false);
    m_rxQueue.Stop();
    if (m_file != nullptr) {
        m_kernel.CloseFile(std::move(m_file));
        m_file = nullptr;
    }
    if (m_client != nullptr) {
        m_client->Close();
        m_client = nullptr;
    }
}
