#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

class CArchive;
class CObject;

// The run-time class record of a class: its name, the schema stored in the
// class record of an archive, how to create it by name (null when the class
// is not created from archives) and its base class.
struct CRuntimeClass {
    const char* m_lpszClassName;
    uint16_t m_wSchema;
    std::unique_ptr<CObject> (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    // Inline, like the creation: a load asks both for every object it reads.
    bool IsDerivedFrom(const CRuntimeClass* base) const {
        for (const CRuntimeClass* c = this; c != nullptr; c = c->m_pBaseClass) {
            if (c == base) {
                return true;
            }
        }
        return false;
    }
    bool IsCreatable() const { return m_pfnCreateObject != nullptr; }
    std::unique_ptr<CObject> CreateObject() const {
        return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr;
    }

    // The registered class of that exact name, or null. Every class declared
    // with IMPLEMENT_SERIAL_CLASS is registered before main() runs.
    static const CRuntimeClass* FromName(std::string_view name);
    // Adds a class to the registration table; a second class of the same
    // name is refused (returns false) so that a name always means one class.
    static bool Register(const CRuntimeClass* cls);
};

// Root of every class that is created by name, archived or asked IsKindOf.
class CObject {
public:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
    virtual ~CObject();

    virtual const CRuntimeClass* GetRuntimeClass() const;
    // Writes or reads the object's own block; the base does nothing.
    virtual void Serialize(CArchive& ar);

    bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }

    static const CRuntimeClass classCObject;
    static constexpr const CRuntimeClass* GetThisClass() { return &classCObject; }
};

#define RUNTIME_CLASS(className) (className::GetThisClass())

// A class with a run-time class record but no creation by name.
#define DECLARE_RUNTIME_CLASS(className)                   \
public:                                                    \
    static const CRuntimeClass class##className;           \
    static constexpr const CRuntimeClass* GetThisClass() { \
        return &class##className;                          \
    }                                                      \
    const CRuntimeClass* GetRuntimeClass() const override;

#define IMPLEMENT_RUNTIME_CLASS(className, baseClassName)                             \
    const CRuntimeClass className::class##className = {#className, 0xFFFF, nullptr,   \
                                                       RUNTIME_CLASS(baseClassName)}; \
    const CRuntimeClass* className::GetRuntimeClass() const {                         \
        return &class##className;                                                     \
    }

// A persistent class: created by name when read from an archive, with the
// schema its class record carries.
#define DECLARE_SERIAL_CLASS(className) \
    DECLARE_RUNTIME_CLASS(className)    \
    static std::unique_ptr<CObject> CreateObject();

#define IMPLEMENT_SERIAL_CLASS(className, baseClassName, schema)                                            \
    std::unique_ptr<CObject> className::CreateObject() {                                                    \
        return std::make_unique<className>();                                                               \
    }                                                                                                       \
    const CRuntimeClass className::class##className = {                                                     \
        #className, static_cast<uint16_t>(schema), &className::CreateObject, RUNTIME_CLASS(baseClassName)}; \
    const CRuntimeClass* className::GetRuntimeClass() const {                                               \
        return &class##className;                                                                           \
    }                                                                                                       \
    [[maybe_unused]] static const bool registered_##className =                                             \
        CRuntimeClass::Register(&className::class##className);

// Casts an object to a class when it is of that kind, else null.
template <class T>
T* DynamicDowncast(CObject* obj) {
    return (obj != nullptr && obj->IsKindOf(RUNTIME_CLASS(T))) ? static_cast<T*>(obj) : nullptr;
}
template <class T>
const T* DynamicDowncast(const CObject* obj) {
    return (obj != nullptr && obj->IsKindOf(RUNTIME_CLASS(T))) ? static_cast<const T*>(obj) : nullptr;
}

// Hands ownership of an object over as its derived class when it is of that
// kind; otherwise the object is destroyed and null returned.
template <class T>
std::unique_ptr<T> DowncastOwned(std::unique_ptr<CObject> obj) {
    if (obj == nullptr || !obj->IsKindOf(RUNTIME_CLASS(T))) {
        return nullptr;
    }
    return std::unique_ptr<T>(static_cast<T*>(obj.release()));
}
