#pragma once

#include <new>
#include <utility>

// A value built in place and never destroyed. For process-wide registries
// that objects with static storage still reach while the program's statics
// are being destroyed: a handler kept in a model map built before the
// registry would otherwise take itself out of a registry that is gone.
template <class T>
class CNoDestructor {
public:
    template <class... Args>
    explicit CNoDestructor(Args&&... args) {
        ::new (static_cast<void*>(m_storage)) T(std::forward<Args>(args)...);
    }
    ~CNoDestructor() = default;
    CNoDestructor(const CNoDestructor&) = delete;
    CNoDestructor& operator=(const CNoDestructor&) = delete;

    T& Get() { return *std::launder(reinterpret_cast<T*>(m_storage)); }

private:
    alignas(T) unsigned char m_storage[sizeof(T)];
};
