#pragma once

#include <memory>

#include "model/CData.h"

// Flashes the line. No fields of its own, but written as version 2: a block
// of version 1 or lower still carries one DWORD that is no longer used.
class CPhoneFlash : public CData {
    DECLARE_SERIAL_CLASS(CPhoneFlash)
public:
    explicit CPhoneFlash(const CPhoneFlash* source = nullptr);
    std::unique_ptr<CData> Clone() const override;
    CPhoneFlash& CopyFrom(const CPhoneFlash& other);
    void Serialize(CArchive& ar) override;
};
