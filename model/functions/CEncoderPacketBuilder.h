#pragma once

#include <string>

#include "model/functions/CEncoderTarget.h"

class CEncoderFormatBase;
class CFunctionHndlr;

// Builds the card packets of paging calls. The tone tables and packet
// layouts belong to the position program's paging runtime, which installs
// its builder at start; the editor installs none, and a format then builds
// nothing.
class CEncoderPacketBuilder {
public:
    virtual ~CEncoderPacketBuilder() = default;

    // Without a target, builds the encoder command packet that sends `code`
    // in `format` in the key handler's packet buffer (for the live DTMF
    // format `code` holds the digit value, then the live command). With a
    // target, aims the packet built last as `step` says: 0 at a channel
    // card, 1 and 4 with a burst code. True when a packet was built or
    // aimed.
    virtual bool BuildPacket(const CEncoderFormatBase& format, CFunctionHndlr& handler,
                             const std::string& code, const CEncoderTarget& target, int step) = 0;
};

// The installed builder, or null.
CEncoderPacketBuilder* TheEncoderPacketBuilder();
// Installs (or removes, with null) the builder; the caller keeps ownership
// and removes it before it goes.
void InstallEncoderPacketBuilder(CEncoderPacketBuilder* builder);
