#pragma once

#include "runtime/keys/core/CChainedKeyFamilyHost.h"

// The paging encoder's answers to the radio channel keys: a channel keyed
// for a page or a live DTMF digit stopped transmitting, a page's talk delay
// ended, whether the encoder is sending (push-to-talk waits for it), and
// the CAD line's clear of the stack.
// Every other question goes on down the chain. Main thread only.
class CPagingKeyHost : public CChainedKeyFamilyHost {
public:
    using CChainedKeyFamilyHost::CChainedKeyFamilyHost;

    void OnEncoderTransmitEnded(CCardDef* trc) override;
    void OnEncoderLiveTransmitOff(CCardDef* trc) override;
    bool IsEncoderSending() override;
    void OnPageSent(CCardDef* trc) override;
    void ClearEncoderStack() override;
};
