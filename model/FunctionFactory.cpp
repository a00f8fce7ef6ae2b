#include "model/FunctionFactory.h"

#include "model/FunctionTypes.h"

namespace {

const CRuntimeClass* FunctionClassOf(uint16_t functionTypeId) {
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
