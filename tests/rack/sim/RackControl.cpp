/*
 * Makes one exchange over a new Unix-domain connection: it connects, sends the lines as one
 * packet, waits for a single answer and returns its bytes. Each failure on the way gives nullopt.
 */
#include "tests/rack/sim/RackControl.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>

#include "platform/CUniqueFd.h"

std::optional<std::string> SendRackControl(const std::string& socketPath, std::string_view lines,
                                           uint32_t timeoutMs) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for the null byte that the copy below takes along.
    if (socketPath.size() >= sizeof(address.sun_path)) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    CUniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (!fd.IsValid() ||
        ::connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::send(fd.Get(), lines.data(), lines.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(lines.size())) {
        return std::nullopt;
    }
    pollfd answer = {fd.Get(), POLLIN, 0};
    // Zero means the time ran out, and -1 an error.
    if (::poll(&answer, 1, static_cast<int>(timeoutMs)) != 1) {
        return std::nullopt;
    }
    char reply[1024];
    const ssize_t received = ::recv(fd.Get(), reply, sizeof(reply), 0);
    // Zero means the peer closed without answering.
    if (received <= 0) {
        return std::nullopt;
    }
    return std::string(reply, static_cast<size_t>(received));
}
