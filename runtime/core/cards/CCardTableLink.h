#pragma once

#include <cstdint>

class CCardTable;
class CPositionStores;

// The card table a runtime card sits in, through which the card reaches the
// stores of the table's position: its own address, its audio cards, its
// role. The table sets it as it builds the card, and on its local interface
// card; a card outside any table has none and answers as a card of no
// position (no own address, not the controlling position).
//
// Threading: set on the main thread while the table is built, before the
// workers run; only read afterwards.
class CCardTableLink {
public:
    void SetCardTable(const CCardTable* table) { m_pCardTable = table; }
    const CCardTable* GetCardTable() const { return m_pCardTable; }

protected:
    // The stores of the table's position; null without a table or stores.
    CPositionStores* PositionStores() const;
    // The position's own address; 0 without stores.
    uint16_t OwnAddress() const;

private:
    const CCardTable* m_pCardTable = nullptr;
};
