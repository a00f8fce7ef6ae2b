#pragma once

#include <mutex>

class CBkGndDiagContext;

// The settings broadcast: the position's diagnostics settings to every
// position, then the GSC bus test switch to every card and position. A
// request is served by a later step of the owning thread.
//
// Threading: any thread may request; the request's lock is held for the
// whole broadcast, so a request made meanwhile waits and is served after it.
class CBkGndSettingsBroadcast {
public:
    explicit CBkGndSettingsBroadcast(CBkGndDiagContext& context) : m_context(context) {}

    void Request();
    // One step of the owning thread while supervision is active: the
    // broadcast, when one was asked for. A pause of the thread ends the
    // round of positions early.
    void Serve();

private:
    CBkGndDiagContext& m_context;
    std::mutex m_lock;
    bool m_requested = false;
};
