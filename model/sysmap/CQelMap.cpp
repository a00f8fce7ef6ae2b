/*
 * Answers questions about the cards of one CQelInfo and passes edits on to it. The searches walk
 * the card map in key order and stop at the first hit, so when several cards qualify the lowest
 * key wins; name searches leave the comparison to MatchOf. The card pointers handed out belong to
 * m_qelInfo and end when their card is replaced or removed, or when Load or CopyFrom exchanges the
 * whole map. CopyCardSettings stands apart: it works on two given definitions and picks the way of
 * copying by the source's type.
 */
#include "model/sysmap/CQelMap.h"

#include <initializer_list>
#include <new>
#include <typeinfo>

#include "model/cards/CAdcInfo.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTriInfo.h"
#include "platform/CRootFolder.h"
#include "platform/Cp1252Case.h"
#include "platform/UnreadableFileCopy.h"

namespace {

// The match number under which a definition answers to a name, or -1.
int MatchOf(const std::string& key, const CCardDef& def, std::string_view name) {
    // The key is compared before the sections, so a name equal to the key gives 0 on a QPL or QTI
    // card even if one of its lines has that name too.
    if (EqualNoCaseCp1252(key, name)) {
        // A TRI's card name stands for its first receiver, hence 1, and the loop below starts at
        // 2. With key "Fire" and second receiver "Ems", "FIRE" gives 1 and "ems" gives 2.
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
    // A generic lambda, so the same loop serves both line card classes. The comparison is plain
    // equality: "Line A" does not answer to "LINE A".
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

// Whether a card of one of the types sits in slot 0 to 15 of the cage.
bool CageHolds(const CQelMap& map, uint16_t cage, std::initializer_list<int32_t> types) {
    // Each slot costs one walk over the card map, up to 16 walks when no card fits.
    for (uint16_t slot = 0; slot < 16; ++slot) {
        if (const CCardDef* card = map.FindCardAt(cage, slot)) {
            for (int32_t type : types) {
                if (card->GetCardType() == type) {
                    return true;
                }
            }
        }
    }
    return false;
}

// A full copy between two cards of class T; false when either is not one.
template <class T>
bool CopyWhole(const CCardDef& source, CCardDef& destination) {
    const auto* from = DynamicDowncast<T>(&source);
    auto* to = DynamicDowncast<T>(&destination);
    if (from == nullptr || to == nullptr) {
        return false;
    }
    to->CopyFrom(*from);
    return true;
}

// One line's settings between two four-line cards of class T.
template <class T>
bool CopyLine(const CCardDef& source, CCardDef& destination, int sourceLine, int destinationLine) {
    const auto* from = DynamicDowncast<T>(&source);
    auto* to = DynamicDowncast<T>(&destination);
    // The null tests come first, so the lines are not touched unless both cards are of class T.
    // Note the order of the call: destination card first, then source, but source line before
    // destination line.
    return from != nullptr && to != nullptr && CopyFourLineSettings(*to, *from, sourceLine, destinationLine);
}

}  // namespace

std::filesystem::path CQelMap::SystemMapPath() {
    // The path is empty when the root folder gives no mapping for the file name.
    return CRootFolder::Map(kSystemMapFile).value_or(std::filesystem::path());
}

bool CQelMap::Load(const std::filesystem::path& path) {
    // The cards are exchanged on failure as well as on success, so card pointers obtained earlier
    // must be looked up again either way.
    return m_qelInfo.Load(path);
}

bool CQelMap::Save(const std::filesystem::path& path) {
    // The test reads the file into a temporary object, so the map about to be saved is not
    // disturbed.
    const auto readable = [](const std::filesystem::path& file) { return CQelInfo().Load(file); };
    // The order matters: the save runs only after the helper has returned true, so an unreadable
    // file is not overwritten before its copy exists.
    return KeepCopyOfUnreadableFile(path, readable) && m_qelInfo.Save(path);
}

CQelMap& CQelMap::CopyFrom(const CQelMap& other) {
    // m_cardSlots is left alone. It does not own its pointers, so any that point to this map's
    // former definitions are no longer valid after this call.
    m_qelInfo.CopyFrom(other.m_qelInfo);
    return *this;
}

std::unique_ptr<CKeyDefault> CQelMap::GetKeyDefault(uint16_t functionTypeId, int* source) const {
    const auto& defaults = m_qelInfo.KeyDefaults();
    if (const auto it = defaults.find(functionTypeId); it != defaults.end()) {
        if (source != nullptr) {
            *source = kStoredDefault;
        }
        // The caller owns the returned object; changes to it do not reach the map until it is
        // handed to SetKeyDefault.
        return std::make_unique<CKeyDefault>(it->second.get());
    }
    if (source != nullptr) {
        *source = kBuiltInDefault;
    }
    return std::make_unique<CKeyDefault>(functionTypeId, nullptr);
}

CCardDef* CQelMap::FindCard(std::string_view name, int* match) const {
    // Without this test an empty name could match a receiver or line that has no name.
    if (name.empty()) {
        return nullptr;
    }
    // One card's sections are tried before the next card's key. If QPL card "A" has a second line
    // named "B", a search for "B" returns card "A" with match 2, even when a card "B" exists.
    for (const auto& [key, def] : m_qelInfo.Cards()) {
        const int found = MatchOf(key, *def, name);
        // 0 is a hit as well; -1 alone means no match. `match` is not written when nothing is
        // found, so the caller must test the returned pointer first.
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
    // The result points into the definition itself and lives no longer than that card.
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

// Returning the whole entry lets one search serve both callers, one taking the definition and the
// other the key.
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
        // Compares by content, so a separate copy of a stored card finds its name too.
        // ContainsCard, in contrast, asks for the very same object.
        if (def.IsEqual(*held) != 0) {
            return key;
        }
    }
    return {};
}

CCardDef* CQelMap::FindCardAt(uint16_t cage, uint16_t slot) const {
    for (const auto& [key, def] : m_qelInfo.Cards()) {
        // CompareLocation works like a three-way comparison here: 0 means the same cage and slot.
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

bool CQelMap::ContainsCard(const CCardDef* def) const {
    if (def == nullptr) {
        return false;
    }
    for (const auto& [key, held] : m_qelInfo.Cards()) {
        // Addresses are compared and `def` is not dereferenced, so an equal but separate
        // definition gives false.
        if (held.get() == def) {
            return true;
        }
    }
    return false;
}

size_t CQelMap::CollectCards(std::vector<CCardDef*>& list, int32_t cardType) const {
    for (const auto& [key, def] : m_qelInfo.Cards()) {
        if (def->GetCardType() == cardType) {
            list.push_back(def.get());
        }
    }
    // The list is not cleared first, so the result includes what was in it: two earlier entries
    // and three cards found give 5.
    return list.size();
}

bool CQelMap::CageHasLineCards(uint16_t cage) const {
    return CageHolds(*this, cage, {kCardTypeQpl, kCardTypeQti});
}

bool CQelMap::CageHasChannelCards(uint16_t cage) const {
    return CageHolds(*this, cage, {kCardTypeTrc, kCardTypePic, kCardTypeTri, kCardTypeAdc, kCardTypeTrTel});
}

bool CQelMap::RemoveCard(std::string_view name) {
    // The definition handed back is a temporary, and dropping it at the end of the statement
    // deletes the card.
    return m_qelInfo.RemoveCard(name) != nullptr;
}

bool CQelMap::SetCard(std::string_view name, std::unique_ptr<CCardDef> card) {
    try {
        // The replaced definition goes only once the new one is stored.
        m_qelInfo.SetCard(name, std::move(card));
        // A null card also ends here: CQelInfo::SetCard then removes the entry, and the result is
        // true even if there was none.
        return true;
    } catch (const std::bad_alloc&) {
        // The new card has been moved into the failed call and is destroyed with it; the caller
        // does not get it back.
        return false;
    }
}

bool CQelMap::RenameCard(std::string_view oldName, std::string_view newName) {
    // The definition object itself stays the same, so pointers to the renamed card remain valid;
    // those to a card it displaces do not.
    return m_qelInfo.RenameCard(oldName, newName);
}

void CQelMap::SetKeyDefault(uint16_t functionTypeId, std::unique_ptr<CKeyDefault> keyDefault) {
    m_qelInfo.SetKeyDefault(functionTypeId, std::move(keyDefault));
}

std::vector<std::string> CQelMap::CardNames(int32_t cardType, bool withSections) const {
    std::vector<std::string> names;
    for (const auto& [key, def] : m_qelInfo.Cards()) {
        // A card with an empty key is left out together with its receivers or lines.
        if (def->GetCardType() != cardType || key.empty()) {
            continue;
        }
        names.push_back(key);
        if (!withSections) {
            continue;
        }
        if (cardType == kCardTypeTri) {
            for (int receiver = 2; receiver <= CTriInfo::kReceiverCount; ++receiver) {
                std::string name = def->GetLineName(receiver, this);
                if (!name.empty()) {
                    names.push_back(std::move(name));
                }
            }
        } else if (cardType == kCardTypeQpl || cardType == kCardTypeQti) {
            // Starts at 2 because the card name already pushed stands for the first line, so a QPL
            // card gives four names in all. These names go in as they come, without the empty test
            // used for receivers.
            for (int line = 2; line <= CQplInfo::kLineCount; ++line) {
                names.push_back(def->GetLineName(line, this));
            }
        }
    }
    return names;
}

std::vector<std::string> CQelMap::LineNames(bool withQtiLines) const {
    std::vector<std::string> names;
    for (const auto& [key, def] : m_qelInfo.Cards()) {
        const int32_t type = def->GetCardType();
        // A TR-TEL card gives one name and a line card four. One TR-TEL and two QPL cards make 9
        // names; a QTI card adds 4 more when asked for. The names follow card key order and are
        // not grouped by type.
        if (type == kCardTypeTrTel) {
            names.push_back(key);
        } else if (type == kCardTypeQpl || (type == kCardTypeQti && withQtiLines)) {
            for (int line = 1; line <= CQplInfo::kLineCount; ++line) {
                names.push_back(def->GetLineName(line, this));
            }
        }
    }
    return names;
}

bool CQelMap::CopyCardSettings(const CCardDef* source, CCardDef* destination, int sourceSection,
                               int destinationSection) {
    if (source == nullptr || destination == nullptr) {
        return false;
    }
    switch (source->GetCardType()) {
        case kCardTypeTrc:
        case kCardTypeTriEfj:
        case kCardTypeTrcEfj:
        case kCardTypeTrTel:
            // typeid compares the exact classes of the two objects, so a destination of a derived
            // class is refused as well.
            if (typeid(*source) != typeid(*destination)) {
                return false;
            }
            destination->CopySettingsFrom(source, 0);
            return true;
        case kCardTypePic:
            // The whole definition is overwritten and the section numbers play no part.
            return CopyWhole<CPicInfo>(*source, *destination);
        case kCardTypeAdc:
            return CopyWhole<CAdcInfo>(*source, *destination);
        case kCardTypeTri: {
            const auto* from = DynamicDowncast<CTriInfo>(source);
            auto* to = DynamicDowncast<CTriInfo>(destination);
            if (from == nullptr || to == nullptr) {
                return false;
            }
            // Section 0 is taken as receiver 1, so sections 2 and 0 copy the source's second
            // receiver into the destination's first.
            const CTriRcvrData* receiver = from->GetRcvrData(sourceSection == 0 ? 1 : sourceSection);
            CTriRcvrData* target = to->GetRcvrData(destinationSection == 0 ? 1 : destinationSection);
            // Both receivers are checked before the first write, so a false result leaves the
            // destination unchanged.
            if (receiver == nullptr || target == nullptr) {
                return false;
            }
            // The card's level and output go with the receiver's settings;
            // the destination receiver keeps its own channel name, as it
            // keeps its name and comment.
            const std::string channel = target->m_strChannelName;
            target->CopySettingsFrom(receiver);
            target->m_strChannelName = channel;
            to->m_fLoggingLevel = from->m_fLoggingLevel;
            to->m_nLoggingOutput = from->m_nLoggingOutput;
            // The qualified name calls the base class version directly, bypassing any override in
            // CTriInfo, so this step copies what CCardDef itself handles.
            to->CCardDef::CopySettingsFrom(from, 0);
            return true;
        }
        case kCardTypeQpl:
            return CopyLine<CQplInfo>(*source, *destination, sourceSection, destinationSection);
        case kCardTypeQti:
            return CopyLine<CQtiInfo>(*source, *destination, sourceSection, destinationSection);
        default:
            return false;
    }
}
