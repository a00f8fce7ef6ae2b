#pragma once

#include <memory>

#include "runtime/core/device/CKelvoThread.h"
#include "runtime/core/startup/CInitStrtServices.h"

class CInitStrtProcessHndlr;

// The start-up thread: brings the position on line and keeps its cards
// configured while the program runs (CInitStrtProcessHndlr). It sends
// through the application's second transmit thread and receives the
// start-up packets the receive thread routes to it. It owns its handler,
// which it frees as it ends.
class CInitStrtThread : public CKelvoThread {
public:
    // The services must name the position state (std::invalid_argument
    // otherwise).
    CInitStrtThread(CCICard* device, CInitStrtServices services);
    ~CInitStrtThread() override;

    // Null once the thread has ended.
    CInitStrtProcessHndlr* GetHandler() const { return m_handler.get(); }

    // What the thread does before its steps: loads the diagnostic settings
    // and the software revisions, resets the local CIC definition, builds
    // the statistics records and marks the audio distribution channels.
    void PrepareStartUp();
    // Marks the TRC and TRI channel cards of the first audio distribution
    // card (error 137 when its two channel cards are not both named).
    void MarkAudioDistribution();

protected:
    int Run() override;
    int ExitInstance(int exitCode) override;

private:
    std::unique_ptr<CInitStrtProcessHndlr> m_handler;
};

// The start-up thread for the worker threads' factory; none, with a log
// line saying why, when the services name no position state (the worker
// threads then do not start).
CWorkerPtr<CKelvoThread> MakeInitStrtThread(CCICard* device, CInitStrtServices services);
