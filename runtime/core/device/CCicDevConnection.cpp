/*
 * Connects to the daemon over a local sequenced-packet socket, sends numbered requests and hands
 * the replies to the threads waiting for them. Connect opens the socket and awaits reply 0; after
 * that, Submit returns a number to be passed to Await or Forget. A waiting thread reads the socket
 * itself and files what it gets in m_replies, where Await looks for its own number. m_lock guards
 * the shared state but is released around send, poll and recv; m_nUsers and m_nReading keep Close
 * from releasing the descriptor meanwhile.
 */
#include "runtime/core/device/CCicDevConnection.h"

#include "cicdev/DeviceSpinTime.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Longest a reader stays in poll before looking again.
constexpr int kReadSliceMs = 200;

// The calling thread's event descriptor, by which another waiter tells it
// that its reply was filed; -1 when none could be made.
int ThreadWakeFd() {
    thread_local const CUniqueFd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    return wake.Get();
}

}  // namespace

CCicDevConnection::~CCicDevConnection() {
    Close();
}

NTSTATUS CCicDevConnection::Connect(const std::string& path, std::chrono::milliseconds timeout) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, because the copy below needs one more byte for
    // the terminating zero.
    if (path.empty() || path.size() >= sizeof(address.sun_path)) {
        return STATUS_NO_SUCH_DEVICE;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    Close();  // a connection the daemon ended is let go first
    CUniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (!fd.IsValid()) {
        return STATUS_INSUFFICIENT_RESOURCES;
    }
    if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        return STATUS_NO_SUCH_DEVICE;
    }
    {
        std::lock_guard lock(m_lock);
        // The lock was free since Close, so another thread may have connected in between; its
        // connection is kept and this attempt gives up.
        if (!m_bClosed) {
            return STATUS_ACCESS_DENIED;
        }
        m_fd = std::move(fd);
        m_bClosed = false;
        m_replies.clear();
        m_forgotten.clear();
        // Numbering continues across connections. If the next number is 8, a thread still holding
        // request 7 gets closed from Await instead of waiting for an answer that cannot come.
        m_nFirstSequence = m_nNextSequence;
    }
    // The open's answer carries sequence 0.
    CDeviceReply reply;
    const EWait result = Await(0, timeout, &reply);
    if (result != EWait::reply || !NT_SUCCESS(reply.m_status)) {
        Close();
        return result == EWait::reply ? reply.m_status : STATUS_NO_SUCH_DEVICE;
    }
    return STATUS_SUCCESS;
}

void CCicDevConnection::Close() {
    std::unique_lock lock(m_lock);
    if (!m_fd.IsValid()) {
        return;
    }
    // The mark and the shutdown make threads in poll return and leave their loops. The descriptor
    // is released only after both counts reach zero, since its number could otherwise be reused
    // while a thread still works with it.
    m_bClosed = true;
    ::shutdown(m_fd.Get(), SHUT_RDWR);
    m_signal.notify_all();
    m_signal.wait(lock, [this] { return m_nUsers == 0 && m_nReading == 0; });
    m_fd.Reset();
    m_replies.clear();
    m_forgotten.clear();
    m_signal.notify_all();
}

bool CCicDevConnection::IsConnected() {
    std::lock_guard lock(m_lock);
    return !m_bClosed;
}

uint32_t CCicDevConnection::Submit(uint32_t controlCode, std::span<const uint8_t> input,
                                   uint32_t outputLength) {
    CDeviceRequest request;
    request.m_nControlCode = controlCode;
    request.m_nOutputLength = outputLength;
    request.m_input.assign(input.begin(), input.end());
    int fd = -1;
    {
        std::lock_guard lock(m_lock);
        if (m_bClosed) {
            return 0;
        }
        request.m_nSequence = m_nNextSequence++;
        // Zero is skipped when the counter wraps: it is the number of the open's answer and also
        // Submit's failure result.
        if (m_nNextSequence == 0) {
            m_nNextSequence = 1;
        }
        fd = m_fd.Get();
        // Counted as a user, this thread can send without the lock while Close waits for it.
        m_nUsers += 1;
    }
    const std::vector<uint8_t> message = EncodeDeviceRequest(request);
    const bool sent =
        ::send(fd, message.data(), message.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(message.size());
    std::lock_guard lock(m_lock);
    m_nUsers -= 1;
    m_signal.notify_all();
    if (!sent) {
        // A failed send ends the connection for the other threads too; their next look in Await
        // returns closed.
        m_bClosed = true;
        return 0;
    }
    return request.m_nSequence;
}

// Called and left with the lock held, but releases it while polling and receiving. Shared state
// may have changed on return, so Await searches m_replies afresh after each call.
void CCicDevConnection::ReadOne(std::unique_lock<std::mutex>& lock, int waitMs, uint32_t sequence) {
    const int fd = m_fd.Get();
    // A thread that only looks needs neither poll nor a wake-up: it finds a
    // reply another waiter filed for it when it looks again.
    const bool look = waitMs == 0;
    const int wakeFd = look ? -1 : ThreadWakeFd();
    m_nReading += 1;
    if (wakeFd >= 0) {
        // Entered before the lock is released, so a thread that files this reply finds the
        // descriptor. The event counter keeps the signal even if poll has not begun yet.
        m_waiting[sequence] = wakeFd;
    }
    lock.unlock();
    bool alive = true;
    bool readable = look;
    if (!look) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        const int ready = ::poll(fds, wakeFd >= 0 ? 2 : 1, waitMs);
        if (ready > 0) {
            if (wakeFd >= 0 && fds[1].revents != 0) {
                // Reading resets the event counter to zero; left set, it would make the next poll
                // return at once.
                uint64_t count = 0;
                (void)::read(wakeFd, &count, sizeof(count));
            }
            readable = fds[0].revents != 0;
        } else if (ready < 0 && errno != EINTR) {
            alive = false;
        }
    }
    std::optional<CDeviceReply> reply;
    if (readable) {
        std::array<uint8_t, kDeviceMaxMessage> message;
        // Several threads may see the same message as readable, and one gets it. MSG_DONTWAIT lets
        // the others return without a reply instead of blocking in recv.
        const ssize_t received = ::recv(fd, message.data(), message.size(), MSG_DONTWAIT);
        if (received > 0) {
            reply = DecodeDeviceReply(std::span(message.data(), static_cast<size_t>(received)));
        } else if (received == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            alive = false;
        }
    }
    lock.lock();
    m_nReading -= 1;
    if (wakeFd >= 0) {
        m_waiting.erase(sequence);
    }
    if (!alive) {
        m_bClosed = true;
    }
    // For a forgotten request erase returns 1: the reply is dropped here and its number leaves the
    // set.
    if (reply.has_value() && m_forgotten.erase(reply->m_nSequence) == 0) {
        const uint32_t other = reply->m_nSequence;
        m_replies[other] = std::move(*reply);
        // Another waiter polling for this reply is told so at once.
        const auto waiter = m_waiting.find(other);
        if (other != sequence && waiter != m_waiting.end()) {
            const uint64_t one = 1;
            (void)::write(waiter->second, &one, sizeof(one));
        }
    }
    m_signal.notify_all();
}

CCicDevConnection::EWait CCicDevConnection::Await(uint32_t sequence,
                                                  std::optional<std::chrono::milliseconds> timeout,
                                                  CDeviceReply* reply, std::chrono::microseconds spin) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto deadline = timeout.has_value() ? start + *timeout : Clock::time_point::max();
    const auto spinEnd = start + spin;
    bool spinning = spin.count() > 0 && DeviceSpinWorthwhile();
    std::unique_lock lock(m_lock);
    // A request of an earlier connection gets no reply any more.
    if (sequence != 0 && sequence < m_nFirstSequence) {
        return EWait::closed;
    }
    m_nUsers += 1;
    EWait result = EWait::timeout;
    for (;;) {
        // Filed replies are looked up before the closed mark, so an answer that arrived just
        // before the connection ended is still delivered.
        const auto found = m_replies.find(sequence);
        if (found != m_replies.end()) {
            *reply = std::move(found->second);
            m_replies.erase(found);
            result = EWait::reply;
            break;
        }
        if (m_bClosed) {
            result = EWait::closed;
            break;
        }
        const auto now = Clock::now();
        // With a timeout of zero this is reached before any read, so only a reply already filed is
        // found. A request that timed out may be awaited again; otherwise Forget keeps its late
        // reply from staying in m_replies.
        if (now >= deadline) {
            break;
        }
        if (spinning) {
            ReadOne(lock, 0, sequence);
            if (!m_replies.contains(sequence) && !m_bClosed) {
                // The lock is let go between two looks so that other threads can submit or file
                // replies during the spin.
                lock.unlock();
                spinning = DeviceSpinAgain(spinEnd);
                lock.lock();
            }
            continue;
        }
        // The cast cuts to whole milliseconds, so one is added: 0.4 ms left gives 1, where 0 would
        // make ReadOne look without sleeping. With 500 ms left the wait is cut to the 200 ms
        // slice.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
        ReadOne(lock, static_cast<int>(std::min<long long>(left, kReadSliceMs)), sequence);
    }
    m_nUsers -= 1;
    m_signal.notify_all();
    return result;
}

void CCicDevConnection::Forget(uint32_t sequence) {
    std::lock_guard lock(m_lock);
    // A reply already filed is discarded now; otherwise the number is kept for ReadOne to drop the
    // reply on arrival.
    if (m_replies.erase(sequence) == 0) {
        m_forgotten.insert(sequence);
    }
}
