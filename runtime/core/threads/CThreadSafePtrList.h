#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/CObject.h"

// A first-in first-out list of objects it owns, shared between threads:
// every operation takes the list's lock for itself alone. What is left in
// the list when it goes is freed with it.
template <class T>
class CThreadSafePtrList : public CObject {
public:
    CThreadSafePtrList() = default;
    CThreadSafePtrList(const CThreadSafePtrList&) = delete;
    CThreadSafePtrList& operator=(const CThreadSafePtrList&) = delete;

    // Takes the element over and adds it at the end; a null element is not
    // added (it would read as an empty list).
    void AddTail(std::unique_ptr<T> element) {
        if (!element) {
            return;
        }
        std::lock_guard guard(m_lock);
        m_items.push_back(std::move(element));
    }
    // Removes the first element and hands it over; null when the list is
    // empty.
    std::unique_ptr<T> RemoveHead() {
        std::lock_guard guard(m_lock);
        if (m_items.empty()) {
            return nullptr;
        }
        std::unique_ptr<T> head = std::move(m_items.front());
        m_items.pop_front();
        return head;
    }
    bool IsEmpty() const {
        std::lock_guard guard(m_lock);
        return m_items.empty();
    }
    size_t GetCount() const {
        std::lock_guard guard(m_lock);
        return m_items.size();
    }
    // Frees every element. The elements are destroyed after the lock is
    // released, so a destructor may use the list.
    void RemoveAll() {
        std::deque<std::unique_ptr<T>> gone;
        {
            std::lock_guard guard(m_lock);
            gone.swap(m_items);
        }
    }

private:
    mutable std::mutex m_lock;
    std::deque<std::unique_ptr<T>> m_items;
};
