#pragma once

#include <cstdint>
#include <string>

#include "platform/CObject.h"

// One screen group's record in the group registry.
//
// Block: DWORD 1 (ignored on load), user name, DWORD group word A, WORD
// group word B.
class CGroupData : public CObject {
    DECLARE_SERIAL_CLASS(CGroupData)
public:
    // A copy of the source's three fields, or the defaults.
    explicit CGroupData(const CGroupData* source = nullptr);
    CGroupData(const CGroupData&) = delete;
    CGroupData& operator=(const CGroupData&) = delete;

    void Serialize(CArchive& ar) override;

    // Copies the three fields; nothing when `other` is this object.
    CGroupData& CopyFrom(const CGroupData& other);
    // Back to the defaults.
    void Reset();

    // The position program shows at most this many characters of the user name.
    static constexpr size_t kShownUserNameLength = 31;

    std::string m_strUserName;
    int32_t m_nGroupWordA = 0;
    uint16_t m_wGroupWordB = 0;
};
