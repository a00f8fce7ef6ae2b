#pragma once

#include "platform/CUniqueFd.h"

#include <sys/types.h>

#include <string>

// Owner and group may connect; nobody else.
constexpr mode_t kSeqPacketSocketMode = 0660;

// Creates a listening local SOCK_SEQPACKET socket at the path, making its
// folder and replacing a stale socket there (never another kind of file).
// The socket gets kSeqPacketSocketMode whatever the umask. The descriptor,
// or none with a message.
CUniqueFd ListenSeqPacket(const std::string& path, std::string* error);

// A non-blocking pipe by which another thread wakes the poll of the loop
// serving such a socket: the read end to poll, the write end to write. False
// with a message when none can be made (the loop could then never be stopped).
bool MakeWakePipe(CUniqueFd* readEnd, CUniqueFd* writeEnd, std::string* error);
