#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/keys/frame/CChannelStatusHandlers.h"
#include "runtime/keys/frame/CDefaultChannelStatusHost.h"
#include "runtime/keys/paging/CPagingKeyHost.h"

class CData;
class CKeyPressHndlr;
class CProbeReporter;
class CRtFunction;

// The paging keys of the probe's position (--encoder CH): an entry display,
// a stack list that reports its rows ("encoder row N TEXT" at each change),
// the 1+1 format "Fire Tones" (code plan 0 at -10 dBm), the pad's digits
// and Enter, Send, and the auto-sending single button "Engine 1" (the same
// format, code "012", pressed only from outside: a macro or the control
// socket); the channel CH is selected. The first signal touches
// the format and "0 1 2" Enter once for each of `pages` pages (the pages
// stacked: "encoder stacked N"), the
// next ones press and release Send in turn ("encoder send press A",
// "encoder send release A"; A the press flow's answer). The call stack's
// timers tick with Tick, every 100 ms, which also reports each change of
// the channel's transmit state ("encoder channel state N"). Main thread
// only.
class CProbeEncoderKeys {
public:
    CProbeEncoderKeys(CProbeReporter& reporter, uint16_t channel, int pages);
    ~CProbeEncoderKeys();
    CProbeEncoderKeys(const CProbeEncoderKeys&) = delete;
    CProbeEncoderKeys& operator=(const CProbeEncoderKeys&) = delete;

    void OnSignal();
    void Tick();
    // The channel status handlers of the position program, for the probe's
    // main frame: a channel's talk-delay report confirms the page on it.
    CChannelStatusHandlers& StatusHandlers() { return m_statusHandlers; }

private:
    void Touch(CRtFunction& key);

    CProbeReporter& m_reporter;
    // The encoder's answers to the channel keys, as the position program
    // chains them: a page's channel stopped transmitting, its talk delay.
    CPagingKeyHost m_paging;
    CDefaultChannelStatusHost m_statusParts;
    CChannelStatusHandlers m_statusHandlers{m_statusParts};
    std::unique_ptr<CData> m_selectData;
    std::unique_ptr<CKeyPressHndlr> m_select;
    std::unique_ptr<CRtFunction> m_display;
    std::unique_ptr<CRtFunction> m_stack;
    std::unique_ptr<CRtFunction> m_format;
    std::vector<std::unique_ptr<CRtFunction>> m_pads;
    std::unique_ptr<CRtFunction> m_send;
    std::unique_ptr<CRtFunction> m_single;
    uint16_t m_channel;
    int m_nPages;
    int m_nSignals = 0;
    int32_t m_nReported = 0;
};
