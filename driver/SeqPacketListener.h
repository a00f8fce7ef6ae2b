#pragma once

#include <sys/types.h>

#include <string>

// Owner and group may connect; nobody else.
constexpr mode_t kSeqPacketSocketMode = 0660;

// Creates a listening local SOCK_SEQPACKET socket at the path, making its
// folder and replacing a stale socket there (never another kind of file).
// The socket gets kSeqPacketSocketMode whatever the umask. The descriptor,
// or -1 with a message.
int ListenSeqPacket(const std::string& path, std::string* error);

// A non-blocking pipe by which another thread wakes the poll of the loop
// serving such a socket: fds[0] to poll, fds[1] to write. False with a
// message when none can be made (the loop could then never be stopped).
bool MakeWakePipe(int fds[2], std::string* error);
