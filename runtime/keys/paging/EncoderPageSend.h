#pragma once

#include <cstdint>

#include "model/functions/CEncoderTarget.h"

class CEncoderFormatBase;
class CFunctionHndlr;
class CRtTrcInfo;
struct CEncoderStackEntry;

// What the two keys that send pages (Encoder Format and Encoder Single
// Button) share once a page is built in the handler's packet buffer.

// The channel a page goes out on: the TRC when it may take one (free, or
// busied with another channel; a live DTMF digit also on a channel this
// position keys), else its usable backup card when that may; null when
// neither. No message is shown for a channel left out.
CRtTrcInfo* PagingChannel(CRtTrcInfo* trc, bool live);

// The burst code patches of a single-button page: step 1 writes the burst
// tone, step 4 the frequency.
struct CPagePatches {
    CBurstCode code{};
    bool burstTone = false;
    bool frequency = false;
};

// Aims the page built last at the channel (with the stacked talk delay
// while `stacked`), applies the patches, sends it, and on success puts the
// channel in the transmit mode (32 a page, 64 a live digit) with its hold
// flag clear, on its backup card too; in Demo Mode the channel then shows
// busy from this position. True when it went out.
bool SendPageTo(CFunctionHndlr& handler, const CEncoderFormatBase& format, CRtTrcInfo& trc, bool stacked,
                int32_t mode, const CPagePatches& patches = {});

// The page went out on `count` channels: "SENDING" with them pending. With none,
// operator message 530 and 0; else 1.
int FinishPage(CEncoderStackEntry& entry, int count);
