#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/CCardData.h"
#include "model/cards/CCardDef.h"
#include "model/cards/CardServices.h"
#include "model/sysmap/CQelInfo.h"

// The card cage map: the system map and the lookups by card name, card
// reference and cage/slot that the rest of the system uses. The runtime's
// card table extends it.
class CQelMap : public CCardNameLookup {
public:
    // The system map file under the root folder.
    static constexpr const char* kSystemMapFile = "C:\\VEXL\\GROUPS\\QELMAP.DAT";
    static std::filesystem::path SystemMapPath();

    CQelMap() = default;
    CQelMap(const CQelMap&) = delete;
    CQelMap& operator=(const CQelMap&) = delete;

    // Loads the system map (CQelInfo::Load): false when the file is missing
    // or damaged, and the map then holds the defaults of a new one.
    bool Load(const std::filesystem::path& path);
    // Saves the system map atomically. A file there that does not read whole
    // as a system map is first kept beside it as "<name>.unreadable"; when
    // that copy cannot be made nothing is written and false returned.
    bool Save(const std::filesystem::path& path);

    // A deep copy of the other map's system map; nothing for this map itself.
    CQelMap& CopyFrom(const CQelMap& other);

    // Where a key default came from.
    enum EKeyDefaultSource { kBuiltInDefault = 1, kStoredDefault = 2 };
    // A new key default of a function type: a copy of the stored one (an
    // empty one for a null entry; source 2), else the built-in default of the
    // type (source 1). `source` may be null.
    std::unique_ptr<CKeyDefault> GetKeyDefault(uint16_t functionTypeId, int* source = nullptr) const;

    // The card definition that answers to a name, null when none (and for
    // an empty name). The definitions are walked in key order; for each:
    // its card name ignoring case (match 1 for a TRI, else 0); for a TRI,
    // the names of receivers 2 and 3 ignoring case (match 2 or 3); for a QPL
    // or QTI, the names of lines 1 to 4 with exact case (match 1 to 4). The
    // match number, when asked for, is the sub-index of a function bound to
    // the name.
    CCardDef* FindCard(std::string_view name, int* match = nullptr) const;
    // The same search; the found definition's card reference.
    CCardData* FindCardData(std::string_view name, int* match = nullptr) const;
    // The first definition with an equal card reference; null when none.
    CCardDef* FindCardByData(const CCardData& card) const;
    // The card name of the first definition with an equal card reference;
    // empty when none.
    std::string GetCardNameByData(const CCardData& card) const;
    // The card name of the first definition equal to the given one
    // (CCardDef::IsEqual); empty when none.
    std::string GetCardNameOf(const CCardDef& def) const override;
    // The card name of the first definition at the cage and slot; empty when
    // the slot is free.
    std::string CardNameAt(uint16_t cage, uint16_t slot) const;
    // The first card definition (in name order) at the cage and slot; null
    // when the slot is free.
    CCardDef* FindCardAt(uint16_t cage, uint16_t slot) const;

    // The editor's operations on the map.

    // Whether that very definition is one of the map's.
    bool ContainsCard(const CCardDef* def) const;
    // Appends every definition of a card type to the list (in name order);
    // the list's size.
    size_t CollectCards(std::vector<CCardDef*>& list, int32_t cardType) const;
    // Whether a QPL or QTI card sits in slot 0 to 15 of the cage.
    bool CageHasLineCards(uint16_t cage) const;
    // Whether a TRC, PIC, TRI, PIC-AD or TR-TEL card sits in slot 0 to 15 of
    // the cage.
    bool CageHasChannelCards(uint16_t cage) const;
    // Deletes the definition stored under the name; false when none is.
    bool RemoveCard(std::string_view name);
    // Stores a definition under a name, deleting the one it replaces once
    // the new one is in; false (the map unchanged) when memory runs out.
    bool SetCard(std::string_view name, std::unique_ptr<CCardDef> card);
    // Moves the definition stored under the old name to the new one
    // (replacing what was there); false when the old name holds none.
    bool RenameCard(std::string_view oldName, std::string_view newName);
    // Stores a function type's key default, or drops the stored one for null.
    void SetKeyDefault(uint16_t functionTypeId, std::unique_ptr<CKeyDefault> keyDefault);

    // The names the card lists of the setup pages offer for a card type, in
    // name order: each card's name; with sections also a TRI's second and
    // third receiver names (when not empty) and a QPL's or QTI's line names
    // 2 to 4.
    std::vector<std::string> CardNames(int32_t cardType, bool withSections) const;
    // The names of the telephone lines: TR-TEL cards by name, the four line
    // names of each QPL card and, when asked, of each QTI card.
    std::vector<std::string> LineNames(bool withQtiLines) const;

    // Copies the settings of one card into another by the source's card
    // type: a TRC, TRI-EFJ, TRC-EFJ or TR-TEL card's settings; a PIC's or
    // PIC-AD's whole definition; one TRI receiver or one QPL or QTI line (the
    // sections name them; 0 means the first). False for a null card, a
    // destination of another class or an unknown type. The caller keeps the
    // destination's card reference.
    static bool CopyCardSettings(const CCardDef* source, CCardDef* destination, int sourceSection,
                                 int destinationSection);

    CQelInfo m_qelInfo;

protected:
    // Card objects by card index (cage * 16 + slot), not owned; left empty
    // here, the runtime card table keeps its slots in it.
    std::vector<CCardDef*> m_cardSlots;

private:
    // The first card entry whose definition has an equal card reference, or
    // null.
    const CQelInfo::CardMap::value_type* EntryWithData(const CCardData& card) const;
};
