#pragma once

#include <string>

// Creates a listening local SOCK_SEQPACKET socket at the path, making its
// folder and replacing a stale socket there (never another kind of file).
// The socket gets owner and group access only. The descriptor, or -1 with
// a message.
int ListenSeqPacket(const std::string& path, std::string* error);
