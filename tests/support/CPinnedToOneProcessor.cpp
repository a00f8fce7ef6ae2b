/*
 * Saves the calling thread's affinity mask, narrows it to the lowest processor set in it and
 * restores it on destruction.
 */
#include "tests/support/CPinnedToOneProcessor.h"

#include <pthread.h>

CPinnedToOneProcessor::CPinnedToOneProcessor() {
    CPU_ZERO(&m_before);
    m_bPinned = ::pthread_getaffinity_np(::pthread_self(), sizeof m_before, &m_before) == 0;
    int first = 0;
    while (m_bPinned && first < CPU_SETSIZE && !CPU_ISSET(first, &m_before)) {
        ++first;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    m_bPinned =
        m_bPinned && first < CPU_SETSIZE && ::pthread_setaffinity_np(::pthread_self(), sizeof one, &one) == 0;
}

// Must run on the constructing thread: pthread_self() here names whichever thread destroys the
// object.
CPinnedToOneProcessor::~CPinnedToOneProcessor() {
    if (m_bPinned) {
        ::pthread_setaffinity_np(::pthread_self(), sizeof m_before, &m_before);
    }
}
