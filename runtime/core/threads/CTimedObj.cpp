/*
 * Runs a countdown whose counts are atomics, so one thread can set them while another ticks. Start
 * stores both counts before it registers the timer, because the registry may tick it from that
 * moment on. Stop and the destructor both go through the registry's Remove.
 */
#include "runtime/core/threads/CTimedObj.h"

#include "runtime/core/threads/CTimedObjList.h"

IMPLEMENT_SERIAL_CLASS(CTimedObj, CObject, 0)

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
    m_reload.store(0);
    return 0;
}

void CTimedObj::Start(float seconds, bool oneShot) {
    // For example, 0.25 s gives 2; a time under 0.1 s gives 0, and Tick then returns without
    // calling the callback.
    const auto count = static_cast<int32_t>(seconds * 10.0f);
    m_count.store(count);
    m_reload.store(oneShot ? 0 : count);
    m_registry->Add(this);
}

void CTimedObj::SetCounts(int32_t count, int32_t reload) {
    m_count.store(count);
    m_reload.store(reload);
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
    // Reloading comes before the callback, so counts set inside the callback win and are what Tick
    // returns.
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
        owned->Stop();
    }
}

bool CTimedObj::IsRegistered() const {
    return m_registry->Contains(this);
}
