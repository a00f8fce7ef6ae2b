/*
 * Holds, copies and archives single help texts. The two subclasses add no data, only their own
 * class identity and a version word ahead of the base block.
 */
#include "model/hints/CHintData.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CHintData, CObject, 0)
IMPLEMENT_SERIAL_CLASS(COpfnHintData, CHintData, 0)
IMPLEMENT_SERIAL_CLASS(CPrgmHintData, CHintData, 0)

CHintData::CHintData(const CHintData* source) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CHintData> CHintData::Clone() const {
    // The copy constructor is deleted, so cloning goes through the constructor that takes a source
    // pointer.
    return std::make_unique<CHintData>(this);
}

void CHintData::CopyFrom(const CHintData& other) {
    if (&other != this) {
        m_strText = other.m_strText;
    }
}

void CHintData::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1} << m_strText;
        return;
    }
    // Both values are read into locals first, so a read that throws leaves the old text in place.
    uint32_t version = 0;
    std::string text;
    ar >> version >> text;
    m_strText = std::move(text);
}

namespace {

// The subclass's own version word, written as 1 and not checked on load.
void SerializeVersion(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << uint32_t{1};
    } else {
        uint32_t version = 0;
        ar >> version;
    }
}

}  // namespace

std::unique_ptr<CHintData> COpfnHintData::Clone() const {
    return std::make_unique<COpfnHintData>(this);
}

void COpfnHintData::Serialize(CArchive& ar) {
    // Must precede the base call: a subclass block is DWORD 1, DWORD 1, then the text.
    SerializeVersion(ar);
    CHintData::Serialize(ar);
}

std::unique_ptr<CHintData> CPrgmHintData::Clone() const {
    return std::make_unique<CPrgmHintData>(this);
}

void CPrgmHintData::Serialize(CArchive& ar) {
    SerializeVersion(ar);
    CHintData::Serialize(ar);
}
