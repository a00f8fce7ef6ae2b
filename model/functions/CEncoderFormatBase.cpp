/*
 * Holds the four settings common to the paging formats and supplies the copy, compare and archive
 * steps the tone plans build on. CEncoderFormatOf archives a version and the plan's own fields
 * before calling SerializeBase, so a tone plan's block carries two version numbers. Building a
 * packet is refused here; the tone plans override that and reach the installed builder through
 * BuildWithPagingRuntime.
 */
#include "model/functions/CEncoderFormatBase.h"

#include "model/functions/CEncoderPacketBuilder.h"
#include "model/functions/FunctionArchive.h"

IMPLEMENT_SERIAL_CLASS(CEncoderFormatBase, CObject, 0)

CEncoderFormatBase::CEncoderFormatBase() : CEncoderFormatBase(ENCODER_FORMAT_PLAIN, nullptr) {}

CEncoderFormatBase::CEncoderFormatBase(uint16_t formatCode, const CEncoderFormatBase* source)
    : m_wFormatCode(formatCode) {
    if (source != nullptr) {
        // This overwrites the code set just above: formatCode 6 with a source holding 7 ends as 7.
        CopyBaseFrom(*source);
    }
}

std::unique_ptr<CEncoderFormatBase> CEncoderFormatBase::Clone() const {
    // Creates a plain format, so a derived class that did not override Clone would lose its own
    // fields.
    auto copy = std::make_unique<CEncoderFormatBase>();
    copy->CopyBaseFrom(*this);
    return copy;
}

bool CEncoderFormatBase::IsEqual(const CEncoderFormatBase& other) const {
    // A tone plan is never equal to a plain format, whichever side asks.
    return other.GetRuntimeClass() == GetRuntimeClass() && BaseFieldsEqual(other);
}

bool CEncoderFormatBase::IsValidCode(std::string& /*code*/) const {
    return true;
}

bool CEncoderFormatBase::BuildPacket(CFunctionHndlr& /*handler*/, const std::string& /*code*/,
                                     const CEncoderTarget& /*target*/, int /*step*/) const {
    return false;
}

CEncoderFormatBase& CEncoderFormatBase::CopyBaseFrom(const CEncoderFormatBase& other) {
    m_wCodePlan = other.m_wCodePlan;
    m_wTalkDelay = other.m_wTalkDelay;
    m_fLevel = other.m_fLevel;
    m_wFormatCode = other.m_wFormatCode;
    return *this;
}

void CEncoderFormatBase::Serialize(CArchive& ar) {
    SerializeBase(ar);
}

void CEncoderFormatBase::SerializeBase(CArchive& ar) {
    ExchangeVersion(ar, 1);
    Exchange(ar, m_wCodePlan);
    Exchange(ar, m_wTalkDelay);
    Exchange(ar, m_fLevel);
    Exchange(ar, m_wFormatCode);
}

bool CEncoderFormatBase::BaseFieldsEqual(const CEncoderFormatBase& other) const {
    return m_wFormatCode == other.m_wFormatCode && m_wCodePlan == other.m_wCodePlan &&
           m_wTalkDelay == other.m_wTalkDelay && m_fLevel == other.m_fLevel;
}

bool CEncoderFormatBase::BuildWithPagingRuntime(CFunctionHndlr& handler, const std::string& code,
                                                const CEncoderTarget& target, int step) const {
    // The pointer is fetched once, so the null test and the call use the same builder.
    CEncoderPacketBuilder* builder = TheEncoderPacketBuilder();
    return builder != nullptr && builder->BuildPacket(*this, handler, code, target, step);
}
