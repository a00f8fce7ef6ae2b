#pragma once

#include "runtime/core/threads/CTimedObj.h"

// Kept for the archive: one DWORD (1 written, ignored on load).
class CSysInfo : public CTimedObj {
    DECLARE_SERIAL_CLASS(CSysInfo)
public:
    void Serialize(CArchive& ar) override;
};
