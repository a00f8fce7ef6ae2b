/*
 * Prepares the two descriptors a socket-serving loop needs: a bound, listening local socket and a
 * pipe that wakes its poll. Both functions fill the error string on failure and pass descriptors
 * on in CUniqueFd objects.
 */
#include "driver/SeqPacketListener.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

CUniqueFd ListenSeqPacket(const std::string& path, std::string* error) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit too, so a path as long as sun_path is refused: with Linux's
    // 108 bytes the longest is 107.
    if (path.empty() || path.size() >= sizeof(address.sun_path)) {
        *error = "socket path too long or empty: " + path;
        return {};
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        // ec only stops a throw; a folder that could not be made shows up as the bind error below.
        std::filesystem::create_directories(parent, ec);
    }
    struct stat existing {};
    // lstat does not follow links, so a symbolic link to a socket is refused, not removed.
    if (::lstat(path.c_str(), &existing) == 0) {
        if (!S_ISSOCK(existing.st_mode)) {
            *error = path + " exists and is not a socket";
            return {};
        }
        ::unlink(path.c_str());
    }

    CUniqueFd fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (!fd.IsValid()) {
        *error = std::string("socket: ") + std::strerror(errno);
        return {};
    }
    if (::bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        *error = path + ": " + std::strerror(errno);
        return {};
    }
    // The mode is set on the bound name, not through the process umask that
    // other threads share; no client can connect before listen(), so none
    // slips in while the umask's mode is still on the socket.
    if (::chmod(path.c_str(), kSeqPacketSocketMode) != 0 || ::listen(fd.Get(), 4) != 0) {
        *error = path + ": " + std::strerror(errno);
        ::unlink(path.c_str());
        return {};
    }
    return fd;
}

bool MakeWakePipe(CUniqueFd* readEnd, CUniqueFd* writeEnd, std::string* error) {
    int fds[2];
    // Non-blocking, so a full pipe cannot stall the waking thread.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        *error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    readEnd->Reset(fds[0]);
    writeEnd->Reset(fds[1]);
    return true;
}
