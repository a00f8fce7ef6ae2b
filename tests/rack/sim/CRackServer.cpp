/*
 * Joins the simulated rack to its positions over local packet sockets and feeds it script lines
 * from control connections and standard input. Run is a single poll loop that brings the rack's
 * clock up to date, sleeps until input or the rack's next due time, and passes on what arrived.
 * Packets from the rack come back through the sender callback to SendTo. Positions must be
 * connected before Run, which ends at once without an open link.
 */
#include "tests/rack/sim/CRackServer.h"

#include <poll.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>

#include "driver/SeqPacketListener.h"
#include "platform/CardPacket.h"
#include "tests/rack/sim/CRack.h"

namespace {

// Larger than any card packet, so an oversized message shows as one.
constexpr size_t kReceiveBuffer = 1024;

}  // namespace

// The callback holds this object's address, so the server must stay where it is while the rack can
// send; the destructor takes the callback back.
CRackServer::CRackServer(CRack& rack) : m_rack(rack) {
    m_rack.SetSender([this](int position, std::span<const uint8_t> packet) {
        SendTo(position, packet.data(), packet.size());
    });
}

CRackServer::~CRackServer() {
    m_rack.SetSender(nullptr);
    // Removes the socket file only if this server listens on it, so a failed ListenControl never
    // deletes the path. The error_code form keeps a failed removal from throwing in a destructor.
    if (m_controlListen.IsValid()) {
        std::error_code ec;
        std::filesystem::remove(m_strControlPath, ec);
    }
}

uint64_t CRackServer::NowMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

void CRackServer::SetSpeed(uint32_t speed) {
    // RackTimeMs multiplies by the speed and Run divides by it, so 0 is raised to 1.
    m_nSpeed = std::max<uint32_t>(speed, 1);
}

uint64_t CRackServer::RackTimeMs() const {
    // Scales the whole clock value, so at speed 10 a real second is 10000 rack milliseconds. Set
    // the speed before the rack has anything pending, as a change shifts its time.
    return NowMs() * m_nSpeed;
}

// A link's place in m_links is its position number, so the order of the calls counts: the first to
// connect is position 0. A waitMs of 0 still makes one try.
bool CRackServer::ConnectPosition(const std::string& path, uint32_t waitMs, std::string* error) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equal length is refused too, since the copy below includes the terminating null.
    if (path.size() >= sizeof(address.sun_path)) {
        *error = "the socket path " + path + " is too long";
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const uint64_t deadline = NowMs() + waitMs;
    for (;;) {
        // Each try gets a new socket, as one whose connect failed can't be relied on for another.
        CUniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
        if (!fd.IsValid()) {
            *error = std::string("socket: ") + std::strerror(errno);
            return false;
        }
        if (::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
            m_links.push_back(std::move(fd));
            return true;
        }
        // Saved at once, because later calls may change errno.
        const int reason = errno;
        // Only a missing socket file or a socket nobody listens on is worth waiting for; other
        // errors end the tries.
        if ((reason != ENOENT && reason != ECONNREFUSED) || NowMs() >= deadline) {
            *error = "cannot connect to " + path + ": " + std::strerror(reason);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool CRackServer::ListenControl(const std::string& path, std::string* error) {
    m_controlListen = ListenSeqPacket(path, error);
    if (!m_controlListen.IsValid()) {
        return false;
    }
    m_strControlPath = path;
    return true;
}

// Packets to an unknown or closed position are dropped. MSG_NOSIGNAL keeps a vanished peer from
// ending the process with SIGPIPE.
void CRackServer::SendTo(int position, const uint8_t* data, size_t size) {
    if (position < 0 || static_cast<size_t>(position) >= m_links.size() ||
        !m_links[static_cast<size_t>(position)].IsValid()) {
        return;
    }
    (void)::send(m_links[static_cast<size_t>(position)].Get(), data, size, MSG_NOSIGNAL);
}

// Stops at the first line that fails, but the lines before it have already run. Text that ends in
// a newline runs an empty last line too.
std::string CRackServer::RunLines(const std::string& text) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string error;
        if (!m_rack.RunLine(std::string_view(text).substr(start, end - start), &error)) {
            return "error: " + error;
        }
        start = end + 1;
    }
    return "ok";
}

void CRackServer::ServeControl(int fd) {
    char buffer[4096];
    const ssize_t received = ::recv(fd, buffer, sizeof(buffer), MSG_DONTWAIT);
    if (received <= 0) {
        if (received == 0 || (errno != EAGAIN && errno != EINTR)) {
            // Run walks a copied list of descriptors, so removing the connection here doesn't
            // disturb its loop.
            std::erase_if(m_controls, [fd](const CUniqueFd& control) { return control.Get() == fd; });
        }
        return;
    }
    // The clock moves first, so the commands act at the present rack time and not at that of the
    // last wake-up.
    m_rack.SetTime(RackTimeMs());
    const std::string reply = RunLines(std::string(buffer, static_cast<size_t>(received)));
    (void)::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
}

void CRackServer::ServeStdin() {
    char buffer[4096];
    const ssize_t received = ::read(STDIN_FILENO, buffer, sizeof(buffer));
    if (received <= 0) {
        m_bStdin = false;  // end of input: the rack goes on without it
        return;
    }
    // A read may end in mid-line; the rest stays in m_stdinPartial until its newline arrives.
    m_stdinPartial.append(buffer, static_cast<size_t>(received));
    m_rack.SetTime(RackTimeMs());
    for (size_t end = m_stdinPartial.find('\n'); end != std::string::npos; end = m_stdinPartial.find('\n')) {
        const std::string line = m_stdinPartial.substr(0, end);
        m_stdinPartial.erase(0, end + 1);
        std::string error;
        // A bad line is reported and the next ones still run, unlike in RunLines.
        if (!m_rack.RunLine(line, &error)) {
            std::fprintf(stderr, "vexl-rack: %s\n", error.c_str());
        }
    }
}

// Returns 0 on SIGINT, SIGTERM or when the last position is gone, and 1 when poll fails.
int CRackServer::Run() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // A signalfd receives only blocked signals, so the caller must have blocked both before this.
    CUniqueFd signalFd(::signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK));
    std::vector<uint8_t> buffer(kReceiveBuffer);
    for (;;) {
        m_rack.SetTime(RackTimeMs());
        bool anyLink = false;
        std::vector<pollfd> fds;
        // The slots are fixed: 0 signals, 1 control listener, 2 standard input, links from 3, then
        // control connections. A closed input is entered as -1, which poll skips, so the others
        // don't move.
        fds.push_back({signalFd.Get(), POLLIN, 0});
        fds.push_back({m_controlListen.Get(), POLLIN, 0});
        fds.push_back({m_bStdin ? STDIN_FILENO : -1, POLLIN, 0});
        for (const auto& link : m_links) {
            fds.push_back({link.Get(), POLLIN, 0});
            anyLink = anyLink || link.IsValid();
        }
        const size_t firstControl = fds.size();
        for (const auto& control : m_controls) {
            fds.push_back({control.Get(), POLLIN, 0});
        }
        if (!anyLink) {
            return 0;
        }
        int timeout = -1;
        if (const auto due = m_rack.NextDue()) {
            // Rack milliseconds to real ones, rounded up so the wait never ends early.
            const uint64_t now = RackTimeMs();
            // At speed 10, 25 rack milliseconds give (25 + 9) / 10 = 3 real ones.
            const uint64_t real = *due <= now ? 0 : (*due - now + m_nSpeed - 1) / m_nSpeed;
            // The cap keeps the value within an int; waking early only runs the loop once more.
            timeout = static_cast<int>(std::min<uint64_t>(real, 60000));
        }
        if (::poll(fds.data(), fds.size(), timeout) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return 1;
        }
        if (fds[0].revents != 0) {
            return 0;
        }
        for (size_t i = 0; i < m_links.size(); ++i) {
            if (fds[3 + i].revents == 0) {
                continue;
            }
            const ssize_t received = ::recv(m_links[i].Get(), buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (received > 0) {
                m_rack.SetTime(RackTimeMs());
                m_rack.FromPosition(static_cast<int>(i),
                                    std::span(buffer.data(), static_cast<size_t>(received)));
            } else if (received == 0 || (errno != EAGAIN && errno != EINTR)) {
                // Emptied but not erased, so the later positions keep their numbers.
                m_links[i].Reset();
            }
        }
        // Copied out first because ServeControl may erase from m_controls.
        std::vector<int> ready;
        for (size_t i = firstControl; i < fds.size(); ++i) {
            if (fds[i].revents != 0) {
                ready.push_back(fds[i].fd);
            }
        }
        for (const int fd : ready) {
            ServeControl(fd);
        }
        if (fds[2].revents != 0) {
            ServeStdin();
        }
        // Accepting comes last; the new connection is polled from the next turn on.
        if (fds[1].revents != 0) {
            CUniqueFd accepted(::accept4(m_controlListen.Get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (accepted.IsValid()) {
                m_controls.push_back(std::move(accepted));
            }
        }
    }
}
