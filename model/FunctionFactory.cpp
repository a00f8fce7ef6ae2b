#include "model/FunctionFactory.h"

#include <array>
#include <atomic>

#include "model/FunctionTypes.h"

namespace {

const CRuntimeClass* LookUpFunctionClass(uint16_t functionTypeId) {
    const FunctionTypeInfo* type = FindFunctionType(functionTypeId);
    if (type == nullptr) {
        return nullptr;
    }
    const CRuntimeClass* cls = CRuntimeClass::FromName(type->className);
    if (cls == nullptr || !cls->IsCreatable() || !cls->IsDerivedFrom(RUNTIME_CLASS(CData))) {
        return nullptr;
    }
    return cls;
}

// Every key load asks for its type's class, so a class once found is kept
// by id. Only found classes are kept: a class registered later (a library
// loaded afterwards) is still found.
const CRuntimeClass* FunctionClassOf(uint16_t functionTypeId) {
    static std::array<std::atomic<const CRuntimeClass*>, kLastFunctionTypeId + 1> found{};
    if (functionTypeId >= found.size()) {
        return LookUpFunctionClass(functionTypeId);
    }
    auto& slot = found[functionTypeId];
    const CRuntimeClass* cls = slot.load(std::memory_order_acquire);
    if (cls == nullptr) {
        cls = LookUpFunctionClass(functionTypeId);
        if (cls != nullptr) {
            slot.store(cls, std::memory_order_release);
        }
    }
    return cls;
}

}  // namespace

std::unique_ptr<CData> CreateFunctionObject(uint16_t functionTypeId) {
    if (const CRuntimeClass* cls = FunctionClassOf(functionTypeId)) {
        if (auto function = DowncastOwned<CData>(cls->CreateObject())) {
            return function;
        }
    }
    return std::make_unique<CData>();
}

bool IsFunctionOfType(const CData* function, uint16_t functionTypeId) {
    const CRuntimeClass* cls = FunctionClassOf(functionTypeId);
    return function != nullptr && cls != nullptr && function->IsKindOf(cls);
}
