#pragma once

#include <string>

class CEncoderFormatBase;
class CFunctionHndlr;
class CRtCardDef;

// Builds the card packets of paging calls. The tone tables and packet
// layouts belong to the position program's paging runtime, which installs
// its builder at start; the editor installs none, and a format then builds
// nothing.
class CEncoderPacketBuilder {
public:
    virtual ~CEncoderPacketBuilder() = default;

    // Builds or completes the card packet that sends `code` in `format`
    // through the key handler's packet builder. Without a card object it
    // builds a new packet for the own position's PIC; with one it completes
    // the packet built last for that card as `mode` says. True when a packet
    // was built or completed.
    virtual bool BuildPacket(const CEncoderFormatBase& format, CFunctionHndlr& handler,
                             const std::string& code, CRtCardDef* card, int mode) = 0;
};

// The installed builder, or null.
CEncoderPacketBuilder* TheEncoderPacketBuilder();
// Installs (or removes, with null) the builder; the caller keeps ownership
// and removes it before it goes.
void InstallEncoderPacketBuilder(CEncoderPacketBuilder* builder);
