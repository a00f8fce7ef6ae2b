#include "model/sysmap/CQelMap.h"

#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTriInfo.h"
#include "platform/CRootFolder.h"
#include "platform/Cp1252Case.h"
#include "platform/UnreadableFileCopy.h"

namespace {

// The match number under which a definition answers to a name, or -1.
int MatchOf(const std::string& key, const CCardDef& def, std::string_view name) {
    if (EqualNoCaseCp1252(key, name)) {
        return def.GetCardType() == kCardTypeTri ? 1 : 0;
    }
    if (const auto* tri = DynamicDowncast<CTriInfo>(&def)) {
        for (int receiver = 2; receiver <= CTriInfo::kReceiverCount; ++receiver) {
            if (EqualNoCaseCp1252(tri->GetRcvrData(receiver)->m_strName, name)) {
                return receiver;
            }
        }
        return -1;
    }
    auto lineMatch = [name](const auto& card) {
        for (int line = 1; line <= card.kLineCount; ++line) {
            if (card.GetNameOfLine(line) == name) {
                return line;
            }
        }
        return -1;
    };
    if (const auto* qpl = DynamicDowncast<CQplInfo>(&def)) {
        return lineMatch(*qpl);
    }
    if (const auto* qti = DynamicDowncast<CQtiInfo>(&def)) {
        return lineMatch(*qti);
    }
    return -1;
}

}  // namespace

std::filesystem::path CQelMap::SystemMapPath() {
    return CRootFolder::Map(kSystemMapFile).value_or(std::filesystem::path());
}

bool CQelMap::Load(const std::filesystem::path& path) {
    return m_qelInfo.Load(path);
}

bool CQelMap::Save(const std::filesystem::path& path) {
    const auto readable = [](const std::filesystem::path& file) { return CQelInfo().Load(file); };
    return KeepCopyOfUnreadableFile(path, readable) && m_qelInfo.Save(path);
}

CQelMap& CQelMap::CopyFrom(const CQelMap& other) {
    m_qelInfo.CopyFrom(other.m_qelInfo);
    return *this;
}

std::unique_ptr<CKeyDefault> CQelMap::GetKeyDefault(uint16_t functionTypeId, int* source) const {
    const auto& defaults = m_qelInfo.KeyDefaults();
    if (const auto it = defaults.find(functionTypeId); it != defaults.end()) {
        if (source != nullptr) {
            *source = kStoredDefault;
        }
        return std::make_unique<CKeyDefault>(it->second.get());
    }
    if (source != nullptr) {
        *source = kBuiltInDefault;
    }
    return std::make_unique<CKeyDefault>(functionTypeId, nullptr);
}

CCardDef* CQelMap::FindCard(std::string_view name, int* match) const {
    if (name.empty()) {
        return nullptr;
    }
    for (const auto& [key, def] : m_qelInfo.Cards()) {
        const int found = MatchOf(key, *def, name);
        if (found >= 0) {
            if (match != nullptr) {
                *match = found;
            }
            return def.get();
        }
    }
    return nullptr;
}

CCardData* CQelMap::FindCardData(std::string_view name, int* match) const {
    CCardDef* def = FindCard(name, match);
    return def != nullptr ? &def->m_card : nullptr;
}

CCardDef* CQelMap::FindCardByData(const CCardData& card) const {
    const auto* entry = EntryWithData(card);
    return entry != nullptr ? entry->second.get() : nullptr;
}

std::string CQelMap::GetCardNameByData(const CCardData& card) const {
    const auto* entry = EntryWithData(card);
    return entry != nullptr ? entry->first : std::string();
}

const CQelInfo::CardMap::value_type* CQelMap::EntryWithData(const CCardData& card) const {
    for (const auto& entry : m_qelInfo.Cards()) {
        if (entry.second->m_card.IsEqual(card) != 0) {
            return &entry;
        }
    }
    return nullptr;
}

std::string CQelMap::GetCardNameOf(const CCardDef& def) const {
    for (const auto& [key, held] : m_qelInfo.Cards()) {
        if (def.IsEqual(*held) != 0) {
            return key;
        }
    }
    return {};
}

CCardDef* CQelMap::FindCardAt(uint16_t cage, uint16_t slot) const {
    for (const auto& [key, def] : m_qelInfo.Cards()) {
        if (def->m_card.CompareLocation(cage, slot) == 0) {
            return def.get();
        }
    }
    return nullptr;
}

std::string CQelMap::CardNameAt(uint16_t cage, uint16_t slot) const {
    for (const auto& [key, def] : m_qelInfo.Cards()) {
        if (def->m_card.CompareLocation(cage, slot) == 0) {
            return key;
        }
    }
    return {};
}
