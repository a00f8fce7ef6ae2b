/*
 * Archives and compares a paging key that can also steer its channel. The field table sets the
 * order of the own fields and the versions that hold them, and Serialize adds the base block after
 * them. Matches covers the whole key and leaves the steering part to SameSteering, which can also
 * be asked alone.
 */
#include "model/functions/CEncoderSingleButton.h"

namespace {

// Archive order; the layouts that hold each field.
const CField<CEncoderSingleButton> kEncoderSingleButtonFields[] = {
    OwnField(OwnedObjectField<&CEncoderSingleButton::m_pFormat>::kOps),
    OwnField(&CEncoderSingleButton::m_strCallNumber),
    RetiredField<CEncoderSingleButton>(EFieldWidth::text, 1, 1),
    OwnField(&CEncoderSingleButton::m_strGroupName),
    OwnField(&CEncoderSingleButton::m_nReservedIndex),
    OwnWordField(&CEncoderSingleButton::m_bAutoSend),
    OwnWordField(&CEncoderSingleButton::m_bProgrammable),
    OwnField(&CEncoderSingleButton::m_wSteeringTypes),
    OwnField(&CEncoderSingleButton::m_wBurstType, 2),
    OwnField(&CEncoderSingleButton::m_fBurstFrequency),
    OwnField(&CEncoderSingleButton::m_strBurstDigits, 2),
    OwnField(&CEncoderSingleButton::m_wFrequency),
    OwnField(&CEncoderSingleButton::m_wSiteIoPort),
    OwnWordField(&CEncoderSingleButton::m_bRestoreSite),
    OwnField(&CEncoderSingleButton::m_wSiteBindingKind),
    OwnField(&CEncoderSingleButton::m_strVersion3Text, 3).KeptWhenAbsent(),
    OwnField(&CEncoderSingleButton::m_siteCard, 0),
};

}  // namespace

// The site card's table entry starts at 0, not 1, which is how it is still read when the stored
// version lies outside 1 to 3.
IMPLEMENT_KEY_FUNCTION_CLASS_MEMBERS(CEncoderSingleButton, 30, 0x0002, kEncoderSingleButtonFields,
                                     ExactVersions(1, 3))

void CEncoderSingleButton::Serialize(CArchive& ar) {
    // A load drops the format held, whatever the version it reads.
    if (ar.IsLoading()) {
        // Such an unknown version reads no format record, so without this reset the key would keep
        // its old format.
        m_pFormat.reset();
    }
    SerializeOwnFields(ar);
    SerializeBase(ar);
}

bool CEncoderSingleButton::Matches(const CEncoderSingleButton& other) const {
    // The null tests must come first because IsEqual needs an object on both sides. A key without
    // a format therefore does not match even itself.
    return m_pFormat != nullptr && other.m_pFormat != nullptr && m_pFormat->IsEqual(*other.m_pFormat) &&
           m_nReservedIndex == other.m_nReservedIndex && m_strVersion3Text == other.m_strVersion3Text &&
           m_strGroupName == other.m_strGroupName && m_strCallNumber == other.m_strCallNumber &&
           m_bAutoSend == other.m_bAutoSend && m_bProgrammable == other.m_bProgrammable &&
           m_bRestoreSite == other.m_bRestoreSite && SameSteering(other);
}

bool CEncoderSingleButton::SameSteering(const CEncoderSingleButton& other) const {
    // Settings count even when the burst type does not use them: two keys with burst type 1 and
    // equal frequencies still differ if their burst digits do.
    return m_wSteeringTypes == other.m_wSteeringTypes && m_card.IsEqual(other.m_card) != 0 &&
           m_wBurstType == other.m_wBurstType && m_fBurstFrequency == other.m_fBurstFrequency &&
           m_strBurstDigits == other.m_strBurstDigits && m_wFrequency == other.m_wFrequency &&
           m_wSiteIoPort == other.m_wSiteIoPort && m_siteCard.IsEqual(other.m_siteCard) != 0 &&
           m_wSiteBindingKind == other.m_wSiteBindingKind;
}
