#pragma once

#include <sched.h>

// Keeps the calling thread, and the threads it starts meanwhile, on the
// first processor it may use, as on a machine with one processor free.
class CPinnedToOneProcessor {
public:
    CPinnedToOneProcessor();
    ~CPinnedToOneProcessor();
    CPinnedToOneProcessor(const CPinnedToOneProcessor&) = delete;
    CPinnedToOneProcessor& operator=(const CPinnedToOneProcessor&) = delete;
    bool Pinned() const { return m_bPinned; }

private:
    cpu_set_t m_before;
    bool m_bPinned = false;
};
