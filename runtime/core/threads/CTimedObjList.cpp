#include "runtime/core/threads/CTimedObjList.h"

#include <algorithm>
#include <vector>

CTimedObjList::~CTimedObjList() {
    // Owned timers go with the registry; the others are only forgotten.
    std::list<Entry> entries;
    std::vector<std::unique_ptr<CTimedObj>> stopped;
    {
        std::lock_guard guard(m_lock);
        entries.swap(m_entries);
        stopped.swap(m_stopped);
    }
    // Each owned timer's destructor finds its entry already gone.
}

void CTimedObjList::Add(CTimedObj* obj) {
    std::lock_guard guard(m_lock);
    const bool listed =
        std::any_of(m_entries.begin(), m_entries.end(), [obj](const Entry& e) { return e.obj == obj; });
    if (!listed) {
        m_entries.push_back({obj, nullptr});
    }
}

void CTimedObjList::Remove(CTimedObj* obj) {
    std::unique_lock lock(m_lock);
    auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [obj](const Entry& e) { return e.obj == obj; });
    if (it != m_entries.end()) {
        // A timer the registry owns may be stopped from its own callback:
        // it is deleted after the current tick, never under it.
        if (it->owned) {
            m_stopped.push_back(std::move(it->owned));
        }
        m_entries.erase(it);
    }
    // A timer being ticked or offered a command on another thread is not
    // destroyed under it.
    if (m_inUse == obj && m_useThread != std::this_thread::get_id()) {
        m_useDone.wait(lock, [this, obj] { return m_inUse != obj; });
    }
}

bool CTimedObjList::Contains(const CTimedObj* obj) const {
    std::lock_guard guard(m_lock);
    return std::any_of(m_entries.begin(), m_entries.end(), [obj](const Entry& e) { return e.obj == obj; });
}

bool CTimedObjList::IsEmpty() const {
    std::lock_guard guard(m_lock);
    return m_entries.empty();
}

size_t CTimedObjList::GetCount() const {
    std::lock_guard guard(m_lock);
    return m_entries.size();
}

CTimedObj* CTimedObjList::StartOwned(std::unique_ptr<CTimedObj> obj, float seconds, bool oneShot) {
    CTimedObj* raw = obj.get();
    raw->Start(seconds, oneShot);
    std::lock_guard guard(m_lock);
    for (auto& e : m_entries) {
        if (e.obj == raw) {
            e.owned = std::move(obj);
            break;
        }
    }
    return raw;
}

bool CTimedObjList::BeginUse(CTimedObj* obj) {
    std::lock_guard guard(m_lock);
    const bool listed =
        std::any_of(m_entries.begin(), m_entries.end(), [obj](const Entry& e) { return e.obj == obj; });
    if (listed) {
        m_inUse = obj;
        m_useThread = std::this_thread::get_id();
    }
    return listed;
}

void CTimedObjList::EndUse() {
    {
        std::lock_guard guard(m_lock);
        m_inUse = nullptr;
    }
    m_useDone.notify_all();
}

std::vector<CTimedObj*> CTimedObjList::Snapshot() const {
    std::lock_guard guard(m_lock);
    std::vector<CTimedObj*> snapshot;
    snapshot.reserve(m_entries.size());
    for (const auto& e : m_entries) {
        snapshot.push_back(e.obj);
    }
    return snapshot;
}

void CTimedObjList::TickAll() {
    for (CTimedObj* obj : Snapshot()) {
        if (!BeginUse(obj)) {
            continue;  // stopped or destroyed since the snapshot
        }
        const int32_t count = obj->Tick();
        std::unique_ptr<CTimedObj> expired;
        if (count == 0) {
            std::lock_guard guard(m_lock);
            auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                   [obj](const Entry& e) { return e.obj == obj; });
            if (it != m_entries.end()) {
                expired = std::move(it->owned);
                m_entries.erase(it);
            }
        }
        EndUse();
        // `expired` (a timer the registry owns) is deleted here, outside the lock.
    }
    std::vector<std::unique_ptr<CTimedObj>> stopped;
    {
        std::lock_guard guard(m_lock);
        stopped.swap(m_stopped);
    }
}

int CTimedObjList::RouteCommand(uint32_t commandId) {
    for (CTimedObj* obj : Snapshot()) {
        if (!BeginUse(obj)) {
            continue;  // stopped or destroyed since the snapshot
        }
        const int handled = obj->OnCommand(commandId);
        EndUse();
        if (handled != 0) {
            break;
        }
    }
    return 1;
}
