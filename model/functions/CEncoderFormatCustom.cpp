/*
 * Keeps a custom tone sequence as a list of owned steps, copied one by one so that two formats
 * never share a step. Clone reaches CopyOwnFields through the constructor, after the base fields
 * are taken over, while CopyFrom calls it directly.
 */
#include "model/functions/CEncoderFormatCustom.h"

#include "model/functions/FunctionArchive.h"

IMPLEMENT_SERIAL_CLASS(CEncoderFormatCustom, CEncoderFormatBase, 0)

CEncoderFormatCustom::CEncoderFormatCustom(const CEncoderFormatCustom* source) : CEncoderFormatOf(source) {
    if (source != nullptr) {
        CopyOwnFields(*source);
    }
}

bool CEncoderFormatCustom::IsValidCode(std::string& code) const {
    code.clear();
    return true;
}

void CEncoderFormatCustom::CopyOwnFields(const CEncoderFormatCustom& other) {
    // Passing this object as `other` would empty its own list before the loop; CopyFrom tests for
    // that case before calling.
    m_toneSteps.clear();
    m_toneSteps.reserve(other.m_toneSteps.size());
    for (const auto& step : other.m_toneSteps) {
        m_toneSteps.push_back(std::make_unique<CEncoderToneStep>(step.get()));
    }
}

bool CEncoderFormatCustom::OwnFieldsEqual(const CEncoderFormatCustom& other) const {
    if (m_toneSteps.size() != other.m_toneSteps.size()) {
        return false;
    }
    for (size_t i = 0; i < m_toneSteps.size(); ++i) {
        const CEncoderToneStep* mine = m_toneSteps[i].get();
        const CEncoderToneStep* theirs = other.m_toneSteps[i].get();
        // Two empty slots also count as a difference, so a sequence with an empty slot is unequal
        // even to itself.
        if (mine == nullptr || theirs == nullptr || mine->DiffersFrom(*theirs)) {
            return false;
        }
    }
    return true;
}

void CEncoderFormatCustom::SerializeOwnFields(CArchive& ar) {
    if (ar.IsStoring()) {
        WriteObjectList(ar, m_toneSteps);
    } else {
        m_toneSteps.clear();
        m_toneSteps = ReadObjectList<CEncoderToneStep>(ar, NullEntries::kept);
    }
}
