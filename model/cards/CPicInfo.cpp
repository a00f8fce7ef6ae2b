/*
 * Wraps the embedded position settings as a card definition, passing storing and copying on to
 * them first and to the base second.
 */
#include "model/cards/CPicInfo.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CPicInfo, CCardDef, 0)

CPicInfo::CPicInfo() : CCardDef(kCardTypePic) {}

void CPicInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1);
    } else {
        uint32_t version = 0;
        ar >> version;
    }
    m_podInfo.Serialize(ar);
    CCardDef::Serialize(ar);
}

std::unique_ptr<CCardDef> CPicInfo::Clone() const {
    return CloneAs(*this);
}

CPicInfo& CPicInfo::CopyFrom(const CPicInfo& source) {
    m_podInfo.CopyFrom(source.m_podInfo);
    CopyCommonFrom(source);
    return *this;
}

void CPicInfo::CopySettingsFrom(const CCardDef* source, int line) {
    // The cast gives null for a null source or another class, and then nothing changes. Otherwise
    // comment and card reference stay, unlike in CopyFrom.
    const auto* pic = DynamicDowncast<CPicInfo>(source);
    if (pic == nullptr) {
        return;
    }
    m_podInfo.CopyFrom(pic->m_podInfo);
    CCardDef::CopySettingsFrom(source, line);
}
