#pragma once

#include <cstdint>
#include <iterator>
#include <list>
#include <map>
#include <memory>
#include <new>
#include <unordered_map>

#include "platform/CObject.h"

// Maps a 16-bit key to a list of objects it does not own, and remembers the
// list found by the last key lookup (the current list). Registries of
// handlers by function type or resource are instances. Each list keeps a
// hashed index of what it holds, so adding, removing and asking about an
// object take the same time however many share its key (thousands of keys
// of one function type in a large group).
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
                slot = std::make_unique<SBucket>();
            }
            SBucket& bucket = *slot;
            List& list = bucket.list;
            if (auto found = bucket.index.find(obj); found != bucket.index.end()) {
                return {&list, found->second};
            }
            typename List::iterator placed;
            if (before && before.list == &list) {
                placed = list.insert(before.it, obj);
            } else if (after && after.list == &list) {
                placed = list.insert(std::next(after.it), obj);
            } else {
                placed = list.insert(list.end(), obj);
            }
            try {
                bucket.index.emplace(obj, placed);
            } catch (const std::bad_alloc&) {
                list.erase(placed);  // list and index stay alike
                throw;
            }
            return {&list, placed};
        } catch (const std::bad_alloc&) {
            return {};
        }
    }

    // Removes the object from the key's list when present.
    void Remove(uint16_t key, T* obj) {
        if (SBucket* bucket = Find(key)) {
            if (auto found = bucket->index.find(obj); found != bucket->index.end()) {
                bucket->list.erase(found->second);
                bucket->index.erase(found);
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
        return (m_current && !m_current->list.empty()) ? POSITION{&m_current->list, m_current->list.begin()}
                                                       : POSITION{};
    }

    // Last position of the key's list (null when none); makes it current.
    POSITION GetTailPosition(uint16_t key) {
        m_current = Find(key);
        return (m_current && !m_current->list.empty())
                   ? POSITION{&m_current->list, std::prev(m_current->list.end())}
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
        return m_current ? static_cast<int>(m_current->list.size()) : 0;
    }

    // 0 when the current list is empty or missing, else its head and 1.
    int GetCurrentHead(T*& out) const {
        if (m_current == nullptr || m_current->list.empty()) {
            return 0;
        }
        out = m_current->list.front();
        return 1;
    }

    int IsInCurrentList(const T* obj) const {
        if (m_current == nullptr) {
            return 0;
        }
        return m_current->index.contains(obj) ? 1 : 0;
    }

    // Whether no key has a list (a key whose objects were all removed still
    // has one).
    bool IsEmpty() const { return m_map.empty(); }

    // Whether the key's list holds the object. Leaves the current list as it
    // is, so a read-only check does not disturb a walk in progress.
    bool IsInList(uint16_t key, const T* obj) const {
        const SBucket* bucket = Find(key);
        return bucket != nullptr && bucket->index.contains(obj);
    }

private:
    // One key's list in its order, and where each object stands in it.
    struct SBucket {
        List list;
        std::unordered_map<const T*, typename List::iterator> index;
    };

    SBucket* Find(uint16_t key) const {
        auto it = m_map.find(key);
        return it == m_map.end() ? nullptr : it->second.get();
    }

    std::map<uint16_t, std::unique_ptr<SBucket>> m_map;
    SBucket* m_current = nullptr;
};

using CWordListMap = CWordListMapOf<CObject>;
