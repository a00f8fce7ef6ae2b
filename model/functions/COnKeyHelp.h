#pragma once

#include <memory>

#include "model/CData.h"

// "On Key Help": no fields of its own (DWORD 1, then the CData block), but a
// new object and every copy of one is bound to the channel cell control; an
// object loaded from an archive takes the binding kind stored there.
class COnKeyHelp : public CData {
    DECLARE_SERIAL_CLASS(COnKeyHelp)
public:
    explicit COnKeyHelp(const COnKeyHelp* source = nullptr);

    std::unique_ptr<CData> Clone() const override;
    COnKeyHelp& CopyFrom(const COnKeyHelp& other);
    void Serialize(CArchive& ar) override;
};
