/*
 * Runs count-down timers: Start sets the count and lists the timer, TickAll counts the listed
 * timers down, and one left at 0 is taken off the list. TickAll and RouteCommand walk a snapshot
 * and call timers without holding the lock, so a callback may start or stop timers. BeginUse and
 * EndUse mark the timer being called, and Remove on another thread waits until that mark is gone.
 * Owned timers that are removed wait in m_stopped until the end of a tick.
 */
#include "runtime/core/CTimedObj.h"

#include <algorithm>
#include <vector>

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CTimedObj, CObject, 0)
IMPLEMENT_SERIAL_CLASS(CSysInfo, CTimedObj, 0)

CTimedObjList& TheTimedObjList() {
    // The CTimedObj default constructor calls this, so the registry is complete before a static
    // timer is and is destroyed after it.
    static CTimedObjList registry;
    return registry;
}

CTimedObj::CTimedObj() : CTimedObj(&TheTimedObjList()) {}

CTimedObj::CTimedObj(CTimedObjList* registry)
    : m_registry(registry), m_userData(reinterpret_cast<intptr_t>(this)) {}

CTimedObj::~CTimedObj() {
    m_registry->Remove(this);
}

int CTimedObj::SetCallback(Callback callback, intptr_t userData) {
    m_callback = std::move(callback);
    m_userData = userData;
    m_spare1 = 0;
    m_spare2 = 0;
    // A timer already running becomes one-shot by this, so a repeating one needs SetCallback
    // before Start.
    m_reload.store(0);
    return 0;
}

void CTimedObj::Start(float seconds, bool oneShot) {
    // 0.25 seconds gives 2 ticks. Below 0.1 the count is 0, and the next tick unregisters the
    // timer without a callback.
    const auto count = static_cast<int32_t>(seconds * 10.0f);
    m_count.store(count);
    m_reload.store(oneShot ? 0 : count);
    // Comes after the count is stored; a tick in between would otherwise see the old count, and
    // drop the timer if that was 0.
    m_registry->Add(this);
}

void CTimedObj::Stop() {
    m_registry->Remove(this);
}

int32_t CTimedObj::Tick() {
    int32_t count = m_count.load();
    if (count == 0) {
        return 0;
    }
    --count;
    if (count > 0) {
        m_count.store(count);
        return count;
    }
    // Reloads before the callback, so a callback that calls Start again keeps its new count; the
    // return value is read afterwards for the same reason.
    m_count.store(m_reload.load());
    if (m_callback) {
        m_callback(m_userData);
    }
    return m_count.load();
}

int CTimedObj::OnCommand(uint32_t) {
    return 0;
}

void CTimedObjStopper::operator()(CTimedObj* obj) const {
    std::unique_ptr<CTimedObj> owned(obj);
    if (owned) {
        // Runs while the derived object is still whole; `owned` deletes it on return.
        owned->Stop();
    }
}

bool CTimedObj::IsRegistered() const {
    return m_registry->Contains(this);
}

void CSysInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1);
    } else {
        uint32_t ignored = 0;
        ar >> ignored;
    }
}

CTimedObjList::~CTimedObjList() {
    // Owned timers go with the registry; the others are only forgotten.
    std::list<Entry> entries;
    std::vector<std::unique_ptr<CTimedObj>> stopped;
    {
        // The lock covers only the swaps, because each timer's destructor calls Remove, which
        // takes it again.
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
        // The thread that is using the timer skips this, as it would wait for an EndUse that comes
        // only after its own callback returns.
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
    // Registers the timer in its own registry, which must be this one for the loop below to find
    // the entry and give it ownership.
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
        // There is a single mark, so ticks and routed commands must share one thread and not nest.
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
        // A snapshot pointer may be stale, so it is only compared with the list until this
        // succeeds.
        if (!BeginUse(obj)) {
            continue;  // stopped or destroyed since the snapshot
        }
        const int32_t count = obj->Tick();
        std::unique_ptr<CTimedObj> expired;
        if (count == 0) {
            std::lock_guard guard(m_lock);
            // Looked up again, since the callback may have removed the entry.
            auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                   [obj](const Entry& e) { return e.obj == obj; });
            if (it != m_entries.end()) {
                expired = std::move(it->owned);
                m_entries.erase(it);
            }
        }
        // Another thread may destroy an unowned timer from here on, so obj is not used after this.
        EndUse();
        // `expired` (a timer the registry owns) is deleted here, outside the lock.
    }
    std::vector<std::unique_ptr<CTimedObj>> stopped;
    {
        std::lock_guard guard(m_lock);
        // Takes the owned timers that were stopped, to delete them outside the lock once their
        // calls are over.
        stopped.swap(m_stopped);
    }
}

int CTimedObjList::RouteCommand(uint32_t commandId) {
    for (CTimedObj* obj : Snapshot()) {
        if (!BeginUse(obj)) {
            continue;  // stopped or destroyed since the snapshot
        }
        // A handler may stop its own timer; an owned one then stays alive in m_stopped until a
        // tick ends.
        const int handled = obj->OnCommand(commandId);
        EndUse();
        if (handled != 0) {
            break;
        }
    }
    return 1;
}
