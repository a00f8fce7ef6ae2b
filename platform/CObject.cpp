#include "platform/CObject.h"

#include <mutex>
#include <string_view>
#include <unordered_map>

namespace {

// Keyed by the class records' own names, which live as long as the program
// (or the library that registers them); hashed, since a load looks up the
// class of every class record it reads.
struct Registry {
    std::mutex lock;
    std::unordered_map<std::string_view, const CRuntimeClass*> byName;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", 0xFFFF, nullptr, nullptr};

CObject::~CObject() = default;

const CRuntimeClass* CObject::GetRuntimeClass() const {
    return &classCObject;
}

void CObject::Serialize(CArchive&) {}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view name) {
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

bool CRuntimeClass::Register(const CRuntimeClass* cls) {
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    return r.byName.emplace(cls->m_lpszClassName, cls).second;
}
