#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "model/FieldTable.h"
#include "platform/CObject.h"

// One column of an E911 call queue display: the ALI text field it shows (by
// its number in the ALI field list; default 1, "Calling Number") and the
// column label. Block: DWORD 1 (read and ignored), DWORD ALI field number,
// label - the archive holds the number before the label.
class CColumnDef : public CObject {
    DECLARE_SERIAL_CLASS(CColumnDef)
public:
    CColumnDef() = default;
    CColumnDef(int32_t aliField, std::string label) : m_strLabel(std::move(label)), m_nAliField(aliField) {}

    // Copies the ALI field number and the label.
    CColumnDef& CopyFrom(const CColumnDef& other);
    void Serialize(CArchive& ar) override;
    // The fields after the version, in archive order.
    static std::span<const CField<CColumnDef>> Fields();

    std::string m_strLabel;
    int32_t m_nAliField = 1;
};
