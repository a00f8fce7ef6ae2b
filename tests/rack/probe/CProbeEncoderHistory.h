#pragma once

#include "runtime/keys/paging/CEncoderHistory.h"

class CProbeReporter;

// The position's encoder history in the probe (--history on): installed
// for the call stack as the program installs it, loaded from "EncHist.his"
// in the root's program folder at start and saved there after every page
// recorded. Each recorded page reports the history's report through the
// history's own filter (today's pages of every group by default), one
// "history TEXT" line for each line with text, then "history end". Main
// thread only.
class CProbeEncoderHistory final : public CEncoderHistory {
public:
    explicit CProbeEncoderHistory(CProbeReporter& reporter);
    ~CProbeEncoderHistory() override;
    CProbeEncoderHistory(const CProbeEncoderHistory&) = delete;
    CProbeEncoderHistory& operator=(const CProbeEncoderHistory&) = delete;

    void AddEntry(const CEncoderStackEntry& entry, CCardDef* channel) override;

private:
    CProbeReporter& m_reporter;
};
