#pragma once

#include <string>

#include "model/functions/CEncoderPacketBuilder.h"

class CEncoderFormat1Plus1;
class CEncoderFormat2Plus2;
class CEncoderFormat56;
class CEncoderFormatCustom;
class CEncoderFormatDTMFLive;
class CEncoderFormatDTMFStore;
class CEncoderFormatRotary;
class CRtCardDef;

// The paging runtime's packet builder: turns a call code into one encoder
// command packet (opcode 2) in the key handler's packet buffer, then aims
// that packet at each channel that sends it.
//
// Packet layout (payload offsets from the first payload byte, words high
// byte first): 0 the position's priority-transmit flag; 1-4 the channel's
// burst tone field, written when the packet is aimed; then per format the
// tones, amplitudes and times, a talk-delay byte and the audio slot the
// own position card uses for the channel audio (its slot 1). The
// destination stays 0 until the packet is aimed at a channel.
//
// A build fails, leaving the handler's buffer as it was, when the own
// position card is missing, the code is not one the format can send, a
// setting lies outside the format's tables, or the packet would exceed the
// 255-byte maximum. A first "1+1" character that the code plan does not
// allow also shows operator message 532.
class CPagingPacketBuilder : public CEncoderPacketBuilder {
public:
    bool BuildPacket(const CEncoderFormatBase& format, CFunctionHndlr& handler, const std::string& code,
                     const CEncoderTarget& target, int step) override;

private:
    static bool Build1Plus1(const CEncoderFormat1Plus1& format, CFunctionHndlr& handler,
                            const std::string& code);
    static bool Build2Plus2(const CEncoderFormat2Plus2& format, CFunctionHndlr& handler,
                            const std::string& code);
    static bool Build56(const CEncoderFormat56& format, CFunctionHndlr& handler, const std::string& code);
    static bool BuildDtmfLive(const CEncoderFormatDTMFLive& format, CFunctionHndlr& handler,
                              const std::string& record);
    static bool BuildDtmfStore(const CEncoderFormatDTMFStore& format, CFunctionHndlr& handler,
                               const std::string& code);
    static bool BuildRotary(const CEncoderFormatRotary& format, CFunctionHndlr& handler,
                            const std::string& code);
    static bool BuildCustom(const CEncoderFormatCustom& format, CFunctionHndlr& handler);

    // Step 0 at a channel card, 1 and 4 with a burst code (see the .cpp).
    static bool AimPacket(const CEncoderFormatBase& format, CFunctionHndlr& handler,
                          const CEncoderTarget& target, int step);
    // A live DTMF packet goes to the channel card whatever the step.
    static bool AimLivePacket(CFunctionHndlr& handler, CRtCardDef* card);
};
