#pragma once

#include <memory>

#include "model/cards/CCardDef.h"

class CQelMap;

// How the card table makes and treats the runtime object of one card type.
// The runtime card classes register theirs at start-up; until a type has a
// creator, its runtime object is a copy of the definition itself (Clone),
// which is enough for the slots, maps and lookups of the card table.
struct CRtCardType {
    // A new runtime object copied from the definition (the definition is of
    // the type's definition class); null when it cannot be made.
    std::unique_ptr<CCardDef> (*m_pfnCreate)(const CCardDef& definition) = nullptr;
    // Demo-mode standby marking of one card of the type: puts the card's
    // redundancy partner, found through the map, in standby.
    void (*m_pfnMarkDemoStandby)(CCardDef& card, const CQelMap& map) = nullptr;
};

// The definition class of a card type the position program drives (TRC,
// PIC, TRI, PIC-AD, TR-TEL, QPL, QTI); null for every other type code.
const CRuntimeClass* RtCardDefinitionClass(int cardType);

// Installs what the table uses for a driven card type and returns what was
// installed before; another type code changes nothing and returns an empty
// record. Called before the card table is built.
CRtCardType RegisterRtCardType(int cardType, CRtCardType type);

// The runtime object for a definition: null when its type is not driven,
// when the definition is not of the type's definition class, or when the
// object cannot be made; else an object of the definition class (or a
// class derived from it) holding a copy of the definition.
std::unique_ptr<CCardDef> CreateRtCard(const CCardDef& definition);

// Runs the demo-mode standby marking of the card's type, when it has one.
void MarkDemoStandby(CCardDef& card, const CQelMap& map);

// The creator of a runtime class R derived from the definition class D: a
// new R copied with D::CopyFrom.
template <class R, class D>
std::unique_ptr<CCardDef> CreateRtCardAs(const CCardDef& definition) {
    const D* source = DynamicDowncast<D>(&definition);
    if (source == nullptr) {
        return nullptr;
    }
    auto card = std::make_unique<R>();
    card->D::CopyFrom(*source);
    return card;
}
