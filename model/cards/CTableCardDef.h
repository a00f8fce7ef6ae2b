#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "model/cards/CCardDef.h"
#include "model/cards/CardFieldTable.h"
#include "platform/CArchive.h"

// A card definition whose own block is a DWORD version and a table of
// fields (D::Fields(), archive order), followed by the CCardDef block.
// D gives kVersion and Fields(); it may hide NormalizeFields() to fix up
// fields before a store and after a load.
template <class D>
class CTableCardDef : public CCardDef {
public:
    explicit CTableCardDef(int32_t cardType) : CCardDef(cardType) {}

    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            Self().NormalizeFields();
            ar << D::kVersion;
            ExchangeFields<D>(ar, Self(), D::Fields(), D::kVersion);
        } else {
            uint32_t version = 0;
            ar >> version;
            ExchangeFields<D>(ar, Self(), D::Fields(), CardFieldLayout(version));
            Self().NormalizeFields();
        }
        CCardDef::Serialize(ar);
    }

    std::unique_ptr<CCardDef> Clone() const override { return CloneAs(static_cast<const D&>(*this)); }

    // Every field, then the common part.
    D& CopyFrom(const D& source) {
        CopyFields<D>(Self(), source, D::Fields());
        CopyCommonFrom(source);
        return Self();
    }

    // The fields that are settings, then the base part.
    void CopySettingsFrom(const CCardDef* source, int line) override {
        const D* same = DynamicDowncast<D>(source);
        if (same == nullptr) {
            return;
        }
        CopyFields<D>(Self(), *same, D::Fields(), true);
        CCardDef::CopySettingsFrom(source, line);
    }

    void NormalizeFields() {}

protected:
    // Called by D's constructor, once its fields exist.
    void SetDefaults() { SetFieldDefaults<D>(Self(), D::Fields()); }

private:
    D& Self() { return static_cast<D&>(*this); }
};
