#pragma once

#include <cstdint>

#include "model/cards/CardFieldTable.h"
#include "platform/CArchive.h"
#include "platform/CObject.h"

// A record embedded in a card definition (receiver, telephone line, speaker
// options): a DWORD version and a table of fields, no base block.
template <class D>
class CTableRecord : public CObject {
public:
    CTableRecord() = default;

    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << D::kVersion;
            ExchangeFields<D>(ar, Self(), D::Fields(), D::kVersion);
        } else {
            uint32_t version = 0;
            ar >> version;
            ExchangeFields<D>(ar, Self(), D::Fields(), CardFieldLayout(version));
        }
    }

    // Every field.
    D& CopyFrom(const D& source) {
        CopyFields<D>(Self(), source, D::Fields());
        return Self();
    }

    // Every field but the name and the comment; nothing for a null source.
    void CopySettingsFrom(const D* source) {
        if (source != nullptr) {
            CopyFields<D>(Self(), *source, D::Fields(), true);
        }
    }

protected:
    // Called by D's constructor, once its fields exist.
    void SetDefaults() { SetFieldDefaults<D>(Self(), D::Fields()); }

private:
    D& Self() { return static_cast<D&>(*this); }
};
