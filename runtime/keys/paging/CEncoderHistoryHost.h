#pragma once

class CCardDef;
struct CEncoderStackEntry;

// Where the pages that went out are recorded (the encoder history store).
// Until the program installs one, nothing is recorded. Main thread only.
class CEncoderHistoryHost {
public:
    virtual ~CEncoderHistoryHost() = default;
    // A channel confirmed the page.
    virtual void AddEntry(const CEncoderStackEntry& /*entry*/, CCardDef* /*channel*/) {}
    // Reads the history kept on disk (at start-up) and writes it back (at
    // exit and before program mode).
    virtual void LoadHistory() {}
    virtual void SaveHistory() {}
};

// The installed history, or the "not in use" default.
CEncoderHistoryHost& EncoderHistoryHost();
// Installs (or removes, with null) it; the caller keeps ownership and
// removes it before it goes. Only while no worker thread runs.
void InstallEncoderHistoryHost(CEncoderHistoryHost* history);
