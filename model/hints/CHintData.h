#pragma once

#include <memory>
#include <string>

#include "platform/CObject.h"

// One help text of a sheet's Help page. Block: DWORD 1 (not checked on
// load), the text (bytes in the Windows code page, CR LF line breaks).
class CHintData : public CObject {
    DECLARE_SERIAL_CLASS(CHintData)
public:
    // A copy of the source's text, or empty.
    explicit CHintData(const CHintData* source = nullptr);
    CHintData(const CHintData&) = delete;
    CHintData& operator=(const CHintData&) = delete;

    // A new object of the same class holding a copy of the text.
    virtual std::unique_ptr<CHintData> Clone() const;
    // Copies the other's text; nothing when `other` is this object.
    virtual void CopyFrom(const CHintData& other);
    void Serialize(CArchive& ar) override;

    std::string m_strText;
};

// The text of a key-function type (OPFN00.DAT). Writes its own DWORD 1
// before the base block.
class COpfnHintData : public CHintData {
    DECLARE_SERIAL_CLASS(COpfnHintData)
public:
    using CHintData::CHintData;
    std::unique_ptr<CHintData> Clone() const override;
    void Serialize(CArchive& ar) override;
};

// The text of a setup sheet (OPFN01.DAT). Writes its own DWORD 1 before
// the base block.
class CPrgmHintData : public CHintData {
    DECLARE_SERIAL_CLASS(CPrgmHintData)
public:
    using CHintData::CHintData;
    std::unique_ptr<CHintData> Clone() const override;
    void Serialize(CArchive& ar) override;
};
