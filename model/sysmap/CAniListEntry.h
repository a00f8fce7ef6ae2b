#pragma once

#include <string>

#include "platform/CObject.h"

// One entry of an ANI alias list: the caller's name and group shown for a
// caller id.
//
// Block: DWORD 1 (ignored on load), caller name, group.
class CAniListEntry : public CObject {
    DECLARE_SERIAL_CLASS(CAniListEntry)
public:
    CAniListEntry() = default;
    CAniListEntry(std::string callerName, std::string group)
        : m_strCallerName(std::move(callerName)), m_strGroup(std::move(group)) {}

    void Serialize(CArchive& ar) override;

    std::string m_strCallerName;
    std::string m_strGroup;
};
