#pragma once

#include <cstdint>
#include <string>

#include "platform/CObject.h"

// The entries of the EFJ trunking database (efj.dat). All four classes have
// the class schema 1; an archive that names one with another schema is
// refused. Each block begins with DWORD 1, read and ignored.

// A radio unit. Block: DWORD 1, name, WORD site number, WORD home.
class CEFJ_UIDEntry : public CObject {
    DECLARE_SERIAL_CLASS(CEFJ_UIDEntry)
public:
    void Serialize(CArchive& ar) override;

    std::string m_strName;
    uint16_t m_wSite = 1;  // number of a site of the site list
    uint16_t m_wHome = 1;
};

// A talk group. Block: DWORD 1, name, WORD home, WORD site number, WORD hang time.
class CEFJ_GIDEntry : public CObject {
    DECLARE_SERIAL_CLASS(CEFJ_GIDEntry)
public:
    void Serialize(CArchive& ar) override;

    std::string m_strName;
    uint16_t m_wHome = 1;
    uint16_t m_wSite = 1;
    uint16_t m_wHangTime = 0;  // tenths of a second
};

// A site. Block: DWORD 1, name, WORD status repeater number.
class CEFJ_SiteEntry : public CObject {
    DECLARE_SERIAL_CLASS(CEFJ_SiteEntry)
public:
    void Serialize(CArchive& ar) override;

    std::string m_strName;
    uint16_t m_wStatusRepeater = 1;
};

// A status message. Block: DWORD 1, text.
class CEFJ_StatusEntry : public CObject {
    DECLARE_SERIAL_CLASS(CEFJ_StatusEntry)
public:
    void Serialize(CArchive& ar) override;

    std::string m_strText;
};
