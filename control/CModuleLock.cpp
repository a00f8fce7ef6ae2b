/*
 * Keeps one atomic count for the whole library, shared by object locks and bare Lock calls, so
 * each Lock needs its own Unlock.
 */
#include "control/CModuleLock.h"

#include <atomic>

namespace {

std::atomic<int> g_count{0};

}  // namespace

CModuleLock::CModuleLock() {
    Lock();
}

CModuleLock::~CModuleLock() {
    Unlock();
}

// The copy's destructor will also unlock, so the copy must take a lock of its own.
CModuleLock::CModuleLock(const CModuleLock&) {
    Lock();
}

void CModuleLock::Lock() {
    g_count.fetch_add(1);
}

void CModuleLock::Unlock() {
    g_count.fetch_sub(1);
}

int CModuleLock::Count() {
    return g_count.load();
}
