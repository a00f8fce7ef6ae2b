#pragma once

#include <cstdint>

// What the key handlers ask of the main frame: status bar pane updates
// (the talk-delay countdown 32775 and its end 32837 ...) and the wait
// cursor. The main frame installs itself when it is built; until then (and
// in programs without one) the calls go nowhere. Main thread only.
class CMainFrameCalls {
public:
    virtual ~CMainFrameCalls() = default;
    // A pane update of the caption status bar (pane id, count, value).
    virtual void UpdateStatusBar(uint32_t pane, int count, intptr_t value) = 0;
    // The wait cursor on or off.
    virtual void SetWaitCursor(bool on) = 0;
};

// The installed main frame calls, or null.
CMainFrameCalls* TheMainFrameCalls();
// Installs (or removes, with null) them; the caller keeps ownership and
// removes them before they go.
void InstallMainFrameCalls(CMainFrameCalls* calls);

// Forwarders that do nothing while none are installed.
void UpdateStatusBar(uint32_t pane, int count, intptr_t value);
void SetWaitCursor(bool on);
