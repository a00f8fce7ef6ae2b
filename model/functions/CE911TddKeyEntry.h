#pragma once

#include <cstdint>
#include <memory>

#include "model/CData.h"

// Opens the TDD keyboard entry at (m_nX, m_nY), passed like CE911TddKeyboard's
// position. Block (version 1, version ignored on load): DWORD X, DWORD Y,
// then the CData block.
class CE911TddKeyEntry : public CData {
    DECLARE_SERIAL_CLASS(CE911TddKeyEntry)
public:
    explicit CE911TddKeyEntry(const CE911TddKeyEntry* source = nullptr);
    std::unique_ptr<CData> Clone() const override;
    CE911TddKeyEntry& CopyFrom(const CE911TddKeyEntry& other);
    void Serialize(CArchive& ar) override;

    int32_t m_nX = 0;
    int32_t m_nY = 0;
};
