#include "platform/CObject.h"

#include <map>
#include <mutex>
#include <string>

namespace {

struct Registry {
    std::mutex lock;
    std::map<std::string, const CRuntimeClass*, std::less<>> byName;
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
