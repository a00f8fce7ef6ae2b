#include "runtime/core/cards/RtCardFactory.h"

#include <array>
#include <new>
#include <utility>

#include "model/cards/CAdcInfo.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTrcTelInfo.h"
#include "model/cards/CTriInfo.h"

namespace {

constexpr int kTypeCodes = kCardTypeQti + 1;

// Definition class by card type code; null for the types that get no
// runtime object (CIC, TRI-EFJ, TRC-EFJ and unknown codes).
const std::array<const CRuntimeClass*, kTypeCodes>& DefinitionClasses() {
    static const std::array<const CRuntimeClass*, kTypeCodes> classes = [] {
        std::array<const CRuntimeClass*, kTypeCodes> table{};
        table[kCardTypeTrc] = RUNTIME_CLASS(CTrcInfo);
        table[kCardTypePic] = RUNTIME_CLASS(CPicInfo);
        table[kCardTypeTri] = RUNTIME_CLASS(CTriInfo);
        table[kCardTypeAdc] = RUNTIME_CLASS(CAdcInfo);
        table[kCardTypeTrTel] = RUNTIME_CLASS(CTrcTelInfo);
        table[kCardTypeQpl] = RUNTIME_CLASS(CQplInfo);
        table[kCardTypeQti] = RUNTIME_CLASS(CQtiInfo);
        return table;
    }();
    return classes;
}

std::array<CRtCardType, kTypeCodes>& RegisteredTypes() {
    static std::array<CRtCardType, kTypeCodes> types{};
    return types;
}

// What is registered for a driven card type; null for every other type code.
CRtCardType* DrivenType(int cardType) {
    return RtCardDefinitionClass(cardType) == nullptr ? nullptr
                                                      : &RegisteredTypes()[static_cast<size_t>(cardType)];
}

}  // namespace

const CRuntimeClass* RtCardDefinitionClass(int cardType) {
    if (cardType < 0 || cardType >= kTypeCodes) {
        return nullptr;
    }
    return DefinitionClasses()[static_cast<size_t>(cardType)];
}

CRtCardType RegisterRtCardType(int cardType, CRtCardType type) {
    CRtCardType* slot = DrivenType(cardType);
    return slot == nullptr ? CRtCardType{} : std::exchange(*slot, type);
}

std::unique_ptr<CCardDef> CreateRtCard(const CCardDef& definition) {
    const int cardType = definition.GetCardType();
    const CRuntimeClass* definitionClass = RtCardDefinitionClass(cardType);
    if (definitionClass == nullptr || !definition.IsKindOf(definitionClass)) {
        return nullptr;
    }
    std::unique_ptr<CCardDef> card;
    try {
        const CRtCardType& type = RegisteredTypes()[static_cast<size_t>(cardType)];
        card = type.m_pfnCreate != nullptr ? type.m_pfnCreate(definition) : definition.Clone();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // A creator that made something of another class is not used: the
    // table and its callers read the card through its definition class.
    if (card == nullptr || !card->IsKindOf(definitionClass)) {
        return nullptr;
    }
    return card;
}

void MarkDemoStandby(CCardDef& card, const CQelMap& map) {
    const CRtCardType* type = DrivenType(card.GetCardType());
    if (type != nullptr && type->m_pfnMarkDemoStandby != nullptr) {
        type->m_pfnMarkDemoStandby(card, map);
    }
}
