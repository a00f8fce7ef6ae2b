#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <mutex>

#include "platform/CObject.h"

// A list of objects it does not own, shared between threads: every
// operation takes the list's lock for itself alone. Elements keep the order
// they were added in. A position names one element and stays safe to use
// after any element was removed meanwhile, by this thread or another: an
// element that is gone is skipped, so a walk never reaches freed list
// nodes.
template <class T = CObject>
class CThreadSafeObList : public CObject {
public:
    // A place in the list; the null position (false) is past the end.
    class POSITION {
    public:
        POSITION() = default;
        explicit operator bool() const { return m_key != 0; }
        bool operator==(const POSITION&) const = default;

    private:
        friend class CThreadSafeObList;
        explicit POSITION(uint64_t key) : m_key(key) {}
        uint64_t m_key = 0;
    };

    CThreadSafeObList() = default;
    CThreadSafeObList(const CThreadSafeObList&) = delete;
    CThreadSafeObList& operator=(const CThreadSafeObList&) = delete;

    bool IsEmpty() const {
        std::lock_guard guard(m_lock);
        return m_items.empty();
    }
    size_t GetCount() const {
        std::lock_guard guard(m_lock);
        return m_items.size();
    }
    // Adds the object at the end; returns its position.
    POSITION AddTail(T* obj) {
        std::lock_guard guard(m_lock);
        const uint64_t key = m_nextKey++;
        m_items.emplace_hint(m_items.end(), key, obj);
        return POSITION(key);
    }
    // Removes the element at the position; nothing when it is gone already.
    void RemoveAt(POSITION pos) {
        std::lock_guard guard(m_lock);
        m_items.erase(pos.m_key);
    }
    void RemoveAll() {
        std::lock_guard guard(m_lock);
        m_items.clear();
    }
    POSITION GetHeadPosition() const {
        std::lock_guard guard(m_lock);
        return m_items.empty() ? POSITION() : POSITION(m_items.begin()->first);
    }
    // The element at the position, or the first one after it when that one
    // was removed; advances the position past it. Null (and the null
    // position) at the end.
    T* GetNext(POSITION& pos) const {
        std::lock_guard guard(m_lock);
        auto it = pos ? m_items.lower_bound(pos.m_key) : m_items.end();
        if (it == m_items.end()) {
            pos = POSITION();
            return nullptr;
        }
        T* obj = it->second;
        const auto next = std::next(it);
        pos = next == m_items.end() ? POSITION() : POSITION(next->first);
        return obj;
    }
    // The position of the first element that is the object, after `after`
    // when given; the null position when there is none.
    POSITION Find(const T* obj, POSITION after = POSITION()) const {
        std::lock_guard guard(m_lock);
        auto it = after ? m_items.upper_bound(after.m_key) : m_items.begin();
        for (; it != m_items.end(); ++it) {
            if (it->second == obj) {
                return POSITION(it->first);
            }
        }
        return POSITION();
    }

private:
    mutable std::mutex m_lock;
    // Keyed by the order of adding, so a key outlives its element.
    std::map<uint64_t, T*> m_items;
    uint64_t m_nextKey = 1;
};
