#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/CCardData.h"
#include "model/cards/CCardDef.h"
#include "model/sysmap/CQelMap.h"
#include "runtime/core/cards/CPhoneLine.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"

class CPicInfo;
class CPositionStores;

// The position program's registry of the cards and telephone lines of the
// rack: the card cage map extended by lookup maps. The build turns every
// card definition of a type the program drives into its runtime card object
// (created through RtCardFactory), which takes the definition's place in the
// card map (the map owns it), fills slot cage * 16 + slot and the index
// maps, and creates one line object per telephone line. Definitions of the
// other types (CIC, TRI-EFJ, TRC-EFJ) stay in the map and get no slot.
// Beside the rack's cards the table holds the position's own local
// interface card (LocalCic), which has no slot and no entry in the map and
// which Clear leaves as it is. The position whose table it is hands it its
// stores, which the table's runtime cards reach through it (CCardTableLink):
// the own address, the audio distribution card, the role.
//
// Ownership: the card map owns the card objects, the table owns the line
// objects; the slots and the other maps only refer to them.
//
// Threading: the table has no lock. It is built (BuildCardTable, Clear,
// SetDemoStandby) only on the main thread before the worker threads are
// resumed, and only read afterwards, by the main thread, the status thread,
// the start-up thread and the diagnostics thread. The card and line objects
// lock themselves.
class CCardTable : public CQelMap {
public:
    static constexpr int kSlotCount = 256;

    using CardIndexMap = std::map<uint16_t, CCardDef*>;

    // An empty table: 256 empty slots; its cards reach the position's
    // stores (none: they answer as cards of no position).
    explicit CCardTable(CPositionStores* position = nullptr);
    ~CCardTable() override;
    CCardTable(const CCardTable&) = delete;
    CCardTable& operator=(const CCardTable&) = delete;

    // The stores of the position whose table this is; null when none.
    CPositionStores* PositionStores() const { return m_pPosition; }
    // The PIC definition of this position (the card at the own address);
    // null without stores or when there is none.
    const CPicInfo* OwnPositionCard() const;

    // Builds the runtime cards and lines from the card definitions of a card
    // cage map, normally the table itself right after Load; nothing happens
    // for a null map or one without cards. A second build starts from empty
    // slots and lines. The runtime objects are copies of the source's
    // definitions; when the source is another map it is left as it is and
    // only the runtime objects enter this table's map. A later card at the
    // same slot, or
    // a later line of the same name or key, takes the earlier one's entry.
    void BuildCardTable(const CQelMap* source);
    // Demo mode: for every slot with a card, the card type's standby marking
    // (the first card of each redundant pair met carries the channel or
    // lines, its partner is put in standby).
    void SetDemoStandby();
    // Back to a new table: no lines, no card definitions, empty slots.
    void Clear();

    // The card of a card index or card address (only the low 12 bits
    // count); null when that is 256 or more or the slot is empty.
    CCardDef* GetCard(int indexOrAddress) const;
    bool HasCardIndex(int index) const { return GetCard(index) != nullptr; }
    // The card at cage * 16 + slot of a card reference; null for a null
    // reference or a location beyond the slots.
    CCardDef* GetCardOfData(const CCardData* card) const;
    // (cage << 4) | (slot & 0x0F) of the card that answers to a card,
    // receiver or line name (FindCard); -1 when none does.
    int IndexOfName(std::string_view name) const;

    CPhoneLine* FindLineByKey(uint16_t lineKey) const;
    CPhoneLine* FindLineByName(std::string_view name) const;
    // The QTI line of an "ALI POS ID" text; null when none (and for an empty text).
    CPhoneLine* FindLineByAliPosition(std::string_view aliPosition) const;

    // Cards by card index, every card that holds a slot.
    const CardIndexMap& CardsByIndex() const { return m_cardsByIndex; }
    // The PIC cards by card index.
    const CardIndexMap& PositionsByIndex() const { return m_positionsByIndex; }
    // Number of telephone line objects the table owns.
    size_t LineCount() const { return m_lines.size(); }
    // The telephone lines by line key.
    const std::map<uint16_t, CPhoneLine*>& LinesByKey() const { return m_linesByKey; }
    // The position's local interface card (CIC or USB audio module).
    CRtLocalCicInfo& LocalCic() { return m_localCic; }

private:
    using LineNameMap = std::map<std::string, CPhoneLine*, std::less<>>;

    // Empties the slots, the index maps and the lines.
    void ResetRuntime();
    // Creates and enters the line objects of a telephone card.
    void AddLines(const std::string& cardName, CCardDef& card, uint16_t cardIndex);
    void AddLine(std::string name, int lineIndex, CCardDef& card, uint16_t cardIndex,
                 std::string_view aliPosition);
    static void EnterLine(LineNameMap& map, std::string_view mapName, const std::string& key,
                          CPhoneLine* line);

    std::vector<std::unique_ptr<CPhoneLine>> m_lines;
    CardIndexMap m_cardsByIndex;
    CardIndexMap m_positionsByIndex;
    LineNameMap m_linesByName;
    std::map<uint16_t, CPhoneLine*> m_linesByKey;
    LineNameMap m_qtiLinesByAliPosition;
    CPositionStores* m_pPosition = nullptr;
    // The audio distribution card this table gave the position state.
    CCardDef* m_pAdcCard = nullptr;
    CRtLocalCicInfo m_localCic;
};

// The program's card table, which is also its card cage map for the card
// definitions' name lookups.
CCardTable& TheCardTable();

// The program's card table's OwnPositionCard().
const CPicInfo* OwnPositionCard();

// 1 when the low 12 bits are 0xFFE or 0xFFD or name a card of the card table.
int IsValidPacketSource(uint16_t address);
