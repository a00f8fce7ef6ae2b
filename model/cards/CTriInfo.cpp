#include "model/cards/CTriInfo.h"

#include <limits>

#include "model/cards/CardFieldTable.h"
#include "platform/CArchive.h"

IMPLEMENT_SERIAL_CLASS(CTriInfo, CCardDef, 0)

namespace {
// The card's own fields; the backup name is not a setting.
const CCardField<CTriInfo> kTriInfoFields[] = {
    CardReal(&CTriInfo::m_fLoggingLevel, -10.0),
    CardWord(&CTriInfo::m_nLoggingOutput, 0),
    CardByte(&CTriInfo::m_nRedundant, 0),
    CardText(&CTriInfo::m_strBackupName, "", 1, false),
};
// Asks for every field of the table whatever the block's version number is.
constexpr uint32_t kReadAll = std::numeric_limits<uint32_t>::max();
}  // namespace

CTriInfo::CTriInfo() : CCardDef(kCardTypeTri) {
    SetFieldDefaults<CTriInfo>(*this, kTriInfoFields);
    // Each receiver took the current time when it was constructed. Giving them the card's stamp
    // makes all four equal.
    for (auto& receiver : m_receivers) {
        receiver.m_time = m_time;
    }
}

void CTriInfo::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The flag is cleared before the fields are written, so the archive never gets a set flag
        // with an empty name. Storing can thus change the object itself.
        if (m_strBackupName.empty()) {
            m_nRedundant = 0;
        }
        ar << kVersion;
        ExchangeFields<CTriInfo>(ar, *this, kTriInfoFields, kVersion);
    } else {
        uint32_t version = 0;
        ar >> version;
        // Only a version 1 block lacks the card's own fields.
        if (version != 1) {
            ExchangeFields<CTriInfo>(ar, *this, kTriInfoFields, CardFieldLayout(kReadAll));
            // The same rule applies after a load, for blocks that carry the flag without a name.
            if (m_strBackupName.empty()) {
                m_nRedundant = 0;
            }
        }
    }
    // Each receiver reads or writes its own version, independent of the card's. They must stay
    // between the card's fields and the base block, in both directions.
    for (auto& receiver : m_receivers) {
        receiver.Serialize(ar);
    }
    CCardDef::Serialize(ar);
}

std::unique_ptr<CCardDef> CTriInfo::Clone() const {
    return CloneAs(*this);
}

CTriInfo& CTriInfo::CopyFrom(const CTriInfo& source) {
    CopyFields<CTriInfo>(*this, source, kTriInfoFields);
    for (size_t i = 0; i < m_receivers.size(); ++i) {
        m_receivers[i].CopyFrom(source.m_receivers[i]);
    }
    CopyCommonFrom(source);
    return *this;
}

// A source of another card type changes nothing, not even the base part.
void CTriInfo::CopySettingsFrom(const CCardDef* source, int line) {
    const auto* tri = DynamicDowncast<CTriInfo>(source);
    if (tri == nullptr) {
        return;
    }
    CopyFields<CTriInfo>(*this, *tri, kTriInfoFields, true);
    if (line == 0) {
        for (size_t i = 0; i < m_receivers.size(); ++i) {
            m_receivers[i].CopySettingsFrom(&tri->m_receivers[i]);
        }
    } else if (CTriRcvrData* receiver = GetRcvrData(line)) {
        receiver->CopySettingsFrom(tri->GetRcvrData(line));
    }
    CCardDef::CopySettingsFrom(source, line);
}

// The pointer leads into the card's own array, so it must not be deleted or outlive the card.
// Receiver 3 is element 2.
CTriRcvrData* CTriInfo::GetRcvrData(int n) {
    return (n >= 1 && n <= kReceiverCount) ? &m_receivers[static_cast<size_t>(n) - 1] : nullptr;
}

const CTriRcvrData* CTriInfo::GetRcvrData(int n) const {
    return (n >= 1 && n <= kReceiverCount) ? &m_receivers[static_cast<size_t>(n) - 1] : nullptr;
}

const CTriRcvrData* CTriInfo::LineReceiver(int line) const {
    return GetRcvrData(line == 0 ? 1 : line);
}
CTriRcvrData* CTriInfo::LineReceiver(int line) {
    return GetRcvrData(line == 0 ? 1 : line);
}

std::string CTriInfo::GetLineName(int line, const CCardNameLookup*) const {
    const CTriRcvrData* receiver = LineReceiver(line);
    return receiver != nullptr ? receiver->m_strName : std::string();
}

void CTriInfo::SetLineName(const std::string& name, int line) {
    if (CTriRcvrData* receiver = LineReceiver(line)) {
        receiver->m_strName = name;
    }
}

std::string CTriInfo::GetLineComment(int line) const {
    const CTriRcvrData* receiver = LineReceiver(line);
    return receiver != nullptr ? receiver->m_strComment : std::string();
}

void CTriInfo::SetLineComment(const std::string& comment, int line) {
    CTriRcvrData* receiver = LineReceiver(line);
    // Leaving here keeps the card's own comment unchanged for a line that does not exist.
    if (receiver == nullptr) {
        return;
    }
    if (line == 0 || line == 1) {
        CCardDef::SetLineComment(comment, line);
    }
    receiver->m_strComment = comment;
}

CTime CTriInfo::GetLineTime(int line) const {
    const CTriRcvrData* receiver = LineReceiver(line);
    return receiver != nullptr ? receiver->m_time : CTime::GetCurrentTime();
}

void CTriInfo::SetLineTime(CTime time, int line) {
    if (line == 0) {
        for (auto& receiver : m_receivers) {
            receiver.m_time = time;
        }
        return;
    }
    CTriRcvrData* receiver = GetRcvrData(line);
    if (receiver == nullptr) {
        return;
    }
    receiver->m_time = time;
    if (line == 1) {
        CCardDef::SetLineTime(time, line);
    }
}

// Appends in receiver order without clearing the list. The result is the number added, not the
// list's size.
int CTriInfo::ListLineNames(std::vector<std::string>& list) const {
    for (const auto& receiver : m_receivers) {
        list.push_back(receiver.m_strName);
    }
    return kReceiverCount;
}

int CTriInfo::ListLineComments(std::vector<std::string>& list) const {
    for (const auto& receiver : m_receivers) {
        list.push_back(receiver.m_strComment);
    }
    return kReceiverCount;
}

int CTriInfo::ListLineTimes(std::vector<std::string>& list) const {
    for (const auto& receiver : m_receivers) {
        list.push_back(receiver.m_time.Format(kLineTimeFormat));
    }
    return kReceiverCount;
}

std::string CTriInfo::GetBackupName() const {
    return m_strBackupName;
}

// Sets the flag together with the name, keeping the pair in step between stores.
void CTriInfo::SetBackupName(const std::string& name) {
    m_strBackupName = name;
    m_nRedundant = name.empty() ? 0 : 1;
}

int CTriInfo::HasBackup() const {
    return m_nRedundant != 0 ? 1 : 0;
}

// Sections count from 0 and receivers from 1: section 2 reads receiver 3, while section 3 asks for
// receiver 4, gets null and returns 0.
int32_t CTriInfo::GetStatisticsGroup(int section) const {
    const CTriRcvrData* receiver = GetRcvrData(section + 1);
    return (section >= 0 && receiver != nullptr) ? receiver->m_nStatisticsGroup : 0;
}
