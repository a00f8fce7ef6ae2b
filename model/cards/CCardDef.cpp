/*
 * Gives card definitions their shared block, copying and one-line behaviour. Derived classes put
 * their own fields before this block and run their own copying before the common part. Copying has
 * two levels: settings alone, or settings plus comment and card reference.
 */
#include "model/cards/CCardDef.h"

#include "model/cards/CardLists.h"
#include "model/cards/CardServices.h"
#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CCardDef, CRtCardDef, 0)

CCardDef::CCardDef() : m_time(CTime::GetCurrentTime()) {}

// Delegates to the default constructor so that the current time is stamped here too.
CCardDef::CCardDef(int32_t cardType) : CCardDef() {
    m_card.m_nCardType = cardType;
}

CCardDef::~CCardDef() = default;

void CCardDef::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<uint32_t>(1) << m_strComment << m_time;
    } else {
        uint32_t version = 0;
        ar >> version >> m_strComment >> m_time;
    }
    // Both directions share these two calls, which keeps the block's order the same for storing
    // and loading.
    m_card.Serialize(ar);
    SerializeOwnedList(ar, m_freqList);
}

std::unique_ptr<CCardDef> CCardDef::Clone() const {
    try {
        auto copy = std::make_unique<CCardDef>();
        copy->CopyCommonFrom(*this);
        return copy;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

CCardDef& CCardDef::CopyCommonFrom(const CCardDef& source) {
    // The qualified call bypasses overrides: a derived CopyFrom has already copied its own fields,
    // and only the base part is wanted here.
    CCardDef::CopySettingsFrom(&source, 0);
    m_strComment = source.m_strComment;
    m_card.CopyFrom(source.m_card);
    return *this;
}

int CCardDef::IsEqual(const CCardDef& other) const {
    return (m_time == other.m_time && m_card.IsEqual(other.m_card) != 0) ? 1 : 0;
}

std::string CCardDef::GetLineName(int, const CCardNameLookup* map) const {
    if (map == nullptr) {
        map = TheCardNameLookup();
    }
    return map != nullptr ? map->GetCardNameOf(*this) : std::string();
}

void CCardDef::SetLineName(const std::string&, int) {}
std::string CCardDef::GetLineComment(int) const {
    return m_strComment;
}
void CCardDef::SetLineComment(const std::string& comment, int) {
    m_strComment = comment;
}
CTime CCardDef::GetLineTime(int) const {
    return m_time;
}
void CCardDef::SetLineTime(CTime time, int) {
    m_time = time;
}
int CCardDef::ListLineNames(std::vector<std::string>&) const {
    return 0;
}
int CCardDef::ListLineComments(std::vector<std::string>&) const {
    return 0;
}
int CCardDef::ListLineTimes(std::vector<std::string>&) const {
    return 0;
}
std::string CCardDef::GetBackupName() const {
    return {};
}
void CCardDef::SetBackupName(const std::string&) {}

void CCardDef::CopySettingsFrom(const CCardDef* source, int) {
    // A null source leaves the settings alone, and copying from itself has nothing to do.
    if (source == nullptr || source == this) {
        return;
    }
    m_time = source->m_time;
    CopyOwnedList(m_freqList, source->m_freqList);
}

uint16_t CCardDef::GetOwnLocation() const {
    return static_cast<uint16_t>(m_card.CardIndex());
}

intptr_t CCardDef::GetNotifyParam() const {
    // Packs cage and slot into one number: cage 2, slot 3 gives 35. The mask keeps a slot above 15
    // from spilling into the cage bits.
    return (m_card.m_wCage << 4) | (m_card.m_wSlot & 0x0F);
}
