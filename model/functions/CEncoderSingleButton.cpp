#include "model/functions/CEncoderSingleButton.h"

namespace {

using T = CEncoderSingleButton;

// Archive order; the layouts that hold each field.
const CField<T> kFields[] = {
    OwnField(OwnedObjectField<&T::m_pFormat>::kOps),
    OwnField(&T::m_strCallNumber),
    RetiredField<T>(EFieldWidth::text, 1, 1),
    OwnField(&T::m_strGroupName),
    OwnField(&T::m_nReservedIndex),
    OwnWordField(&T::m_bAutoSend),
    OwnWordField(&T::m_bProgrammable),
    OwnField(&T::m_wSteeringTypes),
    OwnField(&T::m_wBurstType, 2),
    OwnField(&T::m_fBurstFrequency),
    OwnField(&T::m_strBurstDigits, 2),
    OwnField(&T::m_wFrequency),
    OwnField(&T::m_wSiteIoPort),
    OwnWordField(&T::m_bRestoreSite),
    OwnField(&T::m_wSiteBindingKind),
    OwnField(&T::m_strVersion3Text, 3).KeptWhenAbsent(),
    OwnField(&T::m_siteCard, 0),
};

}  // namespace

IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CEncoderSingleButton, 30, 0x0002, kFields, ExactVersions(1, 3))

void CEncoderSingleButton::Serialize(CArchive& ar) {
    // A load drops the format held, whatever the version it reads.
    if (ar.IsLoading()) {
        m_pFormat.reset();
    }
    SerializeOwnFields(ar);
    SerializeBase(ar);
}

bool CEncoderSingleButton::Matches(const CEncoderSingleButton& other) const {
    return m_pFormat != nullptr && other.m_pFormat != nullptr && m_pFormat->IsEqual(*other.m_pFormat) &&
           m_nReservedIndex == other.m_nReservedIndex && m_strVersion3Text == other.m_strVersion3Text &&
           m_strGroupName == other.m_strGroupName && m_strCallNumber == other.m_strCallNumber &&
           m_bAutoSend == other.m_bAutoSend && m_bProgrammable == other.m_bProgrammable &&
           m_bRestoreSite == other.m_bRestoreSite && SameSteering(other);
}

bool CEncoderSingleButton::SameSteering(const CEncoderSingleButton& other) const {
    return m_wSteeringTypes == other.m_wSteeringTypes && m_card.IsEqual(other.m_card) != 0 &&
           m_wBurstType == other.m_wBurstType && m_fBurstFrequency == other.m_fBurstFrequency &&
           m_strBurstDigits == other.m_strBurstDigits && m_wFrequency == other.m_wFrequency &&
           m_wSiteIoPort == other.m_wSiteIoPort && m_siteCard.IsEqual(other.m_siteCard) != 0 &&
           m_wSiteBindingKind == other.m_wSiteBindingKind;
}
