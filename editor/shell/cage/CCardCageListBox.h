#pragma once

#include <memory>

#include <QColor>
#include <QString>

#include "editor/pages/cards/COwnerDrawListBox.h"

class CCardDef;
class CQelMap;

// A row of the card cage list: a card definition and the section the row
// shows (0 for a whole card, 1 to 3 for a TRI receiver, 1 to 4 for a QPL or
// QTI line). An empty slot is a definition of card type 0 that the map does
// not hold; the row owns it.
class CCageListItem : public CListEntry {
public:
    CCageListItem(CCardDef* card, int section) : m_pCard(card), m_nSection(section) {}
    // A row for an empty slot, owning its stand-in definition.
    CCageListItem(std::unique_ptr<CCardDef> emptySlot, int section);
    ~CCageListItem() override;

    CCardDef* m_pCard;
    int m_nSection;

private:
    std::unique_ptr<CCardDef> m_emptySlot;
};

// The list of the card cage assignment: one row per place of every cage (a
// TRI's three receivers and a QPL's or QTI's four lines each a row of their
// own), sorted by cage, slot and section. A row reads the cage and slot
// (from 1), the type in its own colours with the section's letter, the name
// and, for a card, the time of its last change.
class CCardCageListBox : public COwnerDrawListBox {
public:
    explicit CCardCageListBox(QWidget* parent);

    // The map the names are read from.
    void SetCardMap(const CQelMap* map) { m_pMap = map; }
    CCageListItem* Item(int row) const { return static_cast<CCageListItem*>(Entry(row)); }
    // The whole text of a row as it is drawn: cage and slot, type, name, time.
    QString RowText(int row);

    // The type text and colours of a card type (section suffix not included);
    // an unknown type reads "-?-" and keeps the colours it is given.
    static QString TypeText(int cardType);
    static void TypeColours(int cardType, QColor& text, QColor& background);

protected:
    void PrepareItem(int row) override;
    void DrawItemText(QPainter& painter, const QRect& rect) override;
    QString GetItemText() const override;
    int CompareItem(const CListEntry& a, const CListEntry& b) const override;

private:
    QString m_strCageSlot;
    QString m_strType;
    QString m_strName;
    QColor m_textColour;
    QColor m_backColour;
    int m_nCardType = 0;
    const CQelMap* m_pMap = nullptr;
};
