#pragma once

#include <algorithm>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <new>

#include "platform/CObject.h"

// Maps a 16-bit key to a list of objects it does not own, and remembers the
// list found by the last key lookup (the current list). Registries of
// handlers by function type or resource are instances.
template <class T>
class CWordListMapOf {
public:
    using List = std::list<T*>;

    // A place in one key's list; a null position is the end.
    struct POSITION {
        List* list = nullptr;
        typename List::iterator it{};
        explicit operator bool() const { return list != nullptr; }
    };

    // Adds the object to the key's list, creating the list on first use.
    // When the object is already listed, returns its existing position;
    // otherwise inserts it before `before` when given, else after `after`
    // when given, else at the tail. Null when no memory was left.
    POSITION Add(uint16_t key, T* obj, POSITION before = {}, POSITION after = {}) {
        try {
            auto& slot = m_map[key];
            if (!slot) {
                slot = std::make_unique<List>();
            }
            List& list = *slot;
            if (auto found = std::find(list.begin(), list.end(), obj); found != list.end()) {
                return {&list, found};
            }
            typename List::iterator placed;
            if (before && before.list == &list) {
                placed = list.insert(before.it, obj);
            } else if (after && after.list == &list) {
                placed = list.insert(std::next(after.it), obj);
            } else {
                placed = list.insert(list.end(), obj);
            }
            return {&list, placed};
        } catch (const std::bad_alloc&) {
            return {};
        }
    }

    // Removes the object from the key's list when present.
    void Remove(uint16_t key, T* obj) {
        if (List* list = Find(key)) {
            if (auto it = std::find(list->begin(), list->end(), obj); it != list->end()) {
                list->erase(it);
            }
        }
    }

    // Removes every key and its list.
    void RemoveAll() {
        m_map.clear();
        m_current = nullptr;
    }

    // First position of the key's list (null when none); makes it current.
    POSITION GetHeadPosition(uint16_t key) {
        m_current = Find(key);
        return (m_current && !m_current->empty()) ? POSITION{m_current, m_current->begin()} : POSITION{};
    }

    // Last position of the key's list (null when none); makes it current.
    POSITION GetTailPosition(uint16_t key) {
        m_current = Find(key);
        return (m_current && !m_current->empty()) ? POSITION{m_current, std::prev(m_current->end())}
                                                  : POSITION{};
    }

    // The object at the position; the position moves to the next node.
    T* GetNext(POSITION& pos) const {
        T* obj = *pos.it;
        ++pos.it;
        if (pos.it == pos.list->end()) {
            pos = {};
        }
        return obj;
    }

    // The object at the position; the position moves to the previous node.
    T* GetPrev(POSITION& pos) const {
        T* obj = *pos.it;
        if (pos.it == pos.list->begin()) {
            pos = {};
        } else {
            --pos.it;
        }
        return obj;
    }

    // Objects in the key's list (0 when none); makes it current.
    int GetCount(uint16_t key) {
        m_current = Find(key);
        return m_current ? static_cast<int>(m_current->size()) : 0;
    }

    // 0 when the current list is empty or missing, else its head and 1.
    int GetCurrentHead(T*& out) const {
        if (m_current == nullptr || m_current->empty()) {
            return 0;
        }
        out = m_current->front();
        return 1;
    }

    int IsInCurrentList(const T* obj) const {
        if (m_current == nullptr) {
            return 0;
        }
        return std::find(m_current->begin(), m_current->end(), obj) != m_current->end() ? 1 : 0;
    }

    // Whether the key's list holds the object. Leaves the current list as it
    // is, so a read-only check does not disturb a walk in progress.
    bool IsInList(uint16_t key, const T* obj) const {
        const List* list = Find(key);
        return list != nullptr && std::find(list->begin(), list->end(), obj) != list->end();
    }

private:
    List* Find(uint16_t key) const {
        auto it = m_map.find(key);
        return it == m_map.end() ? nullptr : it->second.get();
    }

    std::map<uint16_t, std::unique_ptr<List>> m_map;
    List* m_current = nullptr;
};

using CWordListMap = CWordListMapOf<CObject>;
