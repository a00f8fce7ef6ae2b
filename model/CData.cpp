/*
 * Holds the target and type id that key functions share, and copies, compares and archives them.
 * Derived classes archive through SerializeBase or SerializeWithoutOwnFields. The mask set at
 * construction survives a load but is replaced by CopyFrom, and HasPossibleBinding then tests the
 * loaded binding kind against it.
 */
#include "model/CData.h"

#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CData, CObject, 0)

CData::CData() : CData(0, nullptr, BIND_NOT_BOUND) {}

// When a source is given, CopyFrom replaces the type id and mask passed here with the source's
// own.
CData::CData(uint16_t functionTypeId, const CData* source, uint16_t bindingMask)
    : m_wBindingMask(bindingMask), m_wFunctionTypeId(functionTypeId) {
    if (source != nullptr) {
        CopyFrom(*source);
    }
}

std::unique_ptr<CData> CData::Clone() const {
    auto copy = std::make_unique<CData>();
    copy->CopyFrom(*this);
    return copy;
}

CData& CData::CopyFrom(const CData& other) {
    if (&other == this) {
        return *this;
    }
    m_wBindingMask = other.m_wBindingMask;
    m_card.CopyFrom(other.m_card);
    m_wSubIndex = other.m_wSubIndex;
    m_wBindingKind = other.m_wBindingKind;
    m_wAssignableChannel = other.m_wAssignableChannel;
    m_wFunctionTypeId = other.m_wFunctionTypeId;
    return *this;
}

bool CData::IsEqual(const CData& other) const {
    // The class is compared first, so objects of two classes differ even when their base fields
    // agree.
    return GetRuntimeClass() == other.GetRuntimeClass() && m_wBindingMask == other.m_wBindingMask &&
           m_wBindingKind == other.m_wBindingKind && m_wAssignableChannel == other.m_wAssignableChannel &&
           m_card.IsEqual(other.m_card) != 0 && m_wSubIndex == other.m_wSubIndex &&
           m_wFunctionTypeId == other.m_wFunctionTypeId;
}

void CData::Serialize(CArchive& ar) {
    SerializeBase(ar);
}

void CData::SerializeBase(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(3) << m_wBindingMask << m_wSubIndex << m_wBindingKind
           << m_wAssignableChannel << m_wFunctionTypeId;
    } else {
        uint32_t version = 0;
        uint16_t storedMask = 0;  // dropped: the class's own mask stands
        ar >> version;
        switch (version) {
            case 3:
                ar.ReadIntegers(storedMask, m_wSubIndex, m_wBindingKind, m_wAssignableChannel,
                                m_wFunctionTypeId);
                break;
            case 2:
                ar >> storedMask >> m_wBindingKind >> m_wAssignableChannel >> m_wFunctionTypeId;
                m_wSubIndex = 0;
                break;
            case 1:
                ar >> storedMask >> m_wBindingKind >> m_wFunctionTypeId;
                m_wAssignableChannel = 0;
                break;
            // An unknown version leaves the base fields as they were; the card block is still read
            // below.
            default:
                break;
        }
    }
    m_card.Serialize(ar);
}

// The extra DWORD stands in front of the base block's own version, so the reader must consume both
// in this order.
void CData::SerializeWithoutOwnFields(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1);
    } else {
        uint32_t version = 0;
        ar >> version;
    }
    SerializeBase(ar);
}

bool CData::HasPossibleBinding() const {
    switch (m_wBindingKind) {
        case BIND_TRC:
        case BIND_PIC:
        case BIND_PIC_AD:
        case BIND_QPL:
        case BIND_QTI:
        case BIND_ASSIGNABLE:
            // A kind is a single bit: BIND_PIC (0x0004) passes a mask of 0x4006 but fails one of
            // 0x4002.
            return (m_wBindingMask & m_wBindingKind) != 0;
        case BIND_TRI:
        case BIND_TRI_RECEIVERS:
            // A TRI is offered by its card name alone or with its receivers.
            return (m_wBindingMask & (BIND_TRI | BIND_TRI_RECEIVERS)) != 0;
        default:
            return true;
    }
}

uint16_t CData::BindingKindForCardType(int32_t cardType) {
    switch (cardType) {
        case 1:
            return BIND_TRC;
        case 2:
            return BIND_PIC;
        case 3:
            // A card type alone never gives BIND_TRI_RECEIVERS; type 3 gives the plain TRI kind.
            return BIND_TRI;
        case 5:
            return BIND_PIC_AD;
        case 9:
            return BIND_QPL;
        case 10:
            return BIND_QTI;
        default:
            return BIND_NOT_BOUND;
    }
}
