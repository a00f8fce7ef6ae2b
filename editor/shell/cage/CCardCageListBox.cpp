/*
 * Turns card definitions into the tabbed, coloured rows of the card cage list and puts them in
 * order. PrepareItem loads one row's three text parts and two colours into members, and the
 * drawing and text methods work from those members, so a row has to be prepared before it is drawn
 * or read. Sorting reads the entries directly and needs no preparation.
 */
#include "editor/shell/cage/CCardCageListBox.h"

#include <QPainter>

#include "model/cards/CCardDef.h"
#include "model/sysmap/CQelMap.h"
#include "platform/Cp1252.h"

// Members initialise in the order they are declared, so get() runs while emptySlot still owns the
// definition, before the move. Declaring m_emptySlot ahead of m_pCard would leave m_pCard null.
CCageListItem::CCageListItem(std::unique_ptr<CCardDef> emptySlot, int section)
    : m_pCard(emptySlot.get()), m_nSection(section), m_emptySlot(std::move(emptySlot)) {}

// Defined here because destroying the unique_ptr needs the complete CCardDef, which the header
// only declares.
CCageListItem::~CCageListItem() = default;

CCardCageListBox::CCardCageListBox(QWidget* parent) : COwnerDrawListBox(parent) {}

QString CCardCageListBox::TypeText(int cardType) {
    switch (cardType) {
        case 0:
            return QStringLiteral(" ---");
        case kCardTypeTrc:
            return QStringLiteral("TRC");
        case kCardTypePic:
            return QStringLiteral("PIC");
        case kCardTypeTri:
            return QStringLiteral("TRI");
        case kCardTypeAdc:
            return QStringLiteral("PIC-AD");
        case kCardTypeTriEfj:
            return QStringLiteral("TRI-EFJ");
        case kCardTypeTrcEfj:
            return QStringLiteral("TRC-EFJ");
        case kCardTypeTrTel:
            return QStringLiteral("TR-TEL");
        case kCardTypeQpl:
            return QStringLiteral("QPL");
        case kCardTypeQti:
            return QStringLiteral("QTI");
        default:
            return QStringLiteral("-?-");
    }
}

void CCardCageListBox::TypeColours(int cardType, QColor& text, QColor& background) {
    const QColor cyan(0, 255, 255);
    const QColor blue(0, 0, 255);
    const QColor green(0, 255, 0);
    switch (cardType) {
        case 0:
            text = Qt::black;
            background = Qt::white;
            break;
        case kCardTypeTrc:
            text = Qt::black;
            background = cyan;
            break;
        case kCardTypePic:
            text = Qt::black;
            background = QColor(255, 255, 0);
            break;
        case kCardTypeTri:
            text = Qt::white;
            background = blue;
            break;
        case kCardTypeAdc:
            text = Qt::black;
            background = QColor(192, 192, 0);
            break;
        case kCardTypeTriEfj:
            text = green;
            background = blue;
            break;
        // These three types share one colour pair, as TRI-EFJ and QTI do, so only the type text
        // tells them apart.
        case kCardTypeTrcEfj:
        case kCardTypeTrTel:
        case kCardTypeQpl:
            text = cyan;
            background = Qt::black;
            break;
        case kCardTypeQti:
            text = green;
            background = blue;
            break;
        default:
            break;
    }
}

void CCardCageListBox::PrepareItem(int row) {
    const CCageListItem* item = Item(row);
    if (item == nullptr || item->m_pCard == nullptr) {
        return;
    }
    const CCardDef& card = *item->m_pCard;
    // Cage and slot are held from 0 and shown from 1: cage 0, slot 4 gives "\t 1\t 5\t".
    m_strCageSlot = QString::asprintf("\t%2d\t%2d\t", card.m_card.m_wCage + 1, card.m_card.m_wSlot + 1);
    m_nCardType = card.GetCardType();
    m_strType = TypeText(m_nCardType);
    TypeColours(m_nCardType, m_textColour, m_backColour);
    static const char* const kSuffixes[] = {"\t", "-A\t", "-B\t", "-C\t", "-D\t"};
    const int section = item->m_nSection;
    // Section 2 of a TRI gives "TRI-B\t". Section 0 or one outside 1 to 4 takes the plain tab, so
    // the index stays inside the five suffixes.
    m_strType += QLatin1String(section >= 1 && section <= 4 ? kSuffixes[section] : kSuffixes[0]);
    // fromStdString expects UTF-8, so the code page 1252 name is converted first; otherwise its
    // accented letters would be lost.
    m_strName = QString::fromStdString(Cp1252ToUtf8(card.GetLineName(section, m_pMap))) + QLatin1Char('\t');
    if (m_nCardType != 0) {
        m_strName += QString::fromStdString(card.m_time.Format(CCardDef::kLineTimeFormat));
    }
}

void CCardCageListBox::DrawItemText(QPainter& painter, const QRect& rect) {
    const QPen pen = painter.pen();
    const int typeLeft = DrawTabbed(painter, rect.left(), rect, m_strCageSlot, rect.left());
    // The type stands on its colour up to the name's column.
    const int nameLeft = rect.left() + GetTabbedWidth(m_strCageSlot + m_strType);
    // Filled before the type is drawn, or the block would cover the letters. Its right edge comes
    // from measuring both parts as one string, since a tab's width depends on where it starts.
    painter.fillRect(QRect(typeLeft, rect.top(), nameLeft - typeLeft, rect.height()), m_backColour);
    painter.setPen(m_textColour);
    DrawTabbed(painter, typeLeft, rect, m_strType, rect.left());
    // The type's colour must not carry over to the name, which uses the pen the row came with.
    painter.setPen(pen);
    const int end = DrawTabbed(painter, nameLeft, rect, m_strName, rect.left());
    m_nMaxExtent = std::max(m_nMaxExtent, end);
}

// Overwrites the prepared members, so a call between another row's preparation and its drawing
// would change what is drawn.
QString CCardCageListBox::RowText(int row) {
    PrepareItem(row);
    return GetItemText();
}

QString CCardCageListBox::GetItemText() const {
    return m_strCageSlot + m_strType + m_strName;
}

// Compares cage first, then slot, then section: cage 0, slot 5 comes before cage 1, slot 0. Both
// entries must be CCageListItem rows with a card, as neither the cast nor the pointer is checked.
int CCardCageListBox::CompareItem(const CListEntry& a, const CListEntry& b) const {
    const auto& first = static_cast<const CCageListItem&>(a);
    const auto& second = static_cast<const CCageListItem&>(b);
    const auto key = [](const CCageListItem& item) {
        return std::make_tuple(item.m_pCard->m_card.m_wCage, item.m_pCard->m_card.m_wSlot, item.m_nSection);
    };
    if (key(first) < key(second)) {
        return -1;
    }
    return key(second) < key(first) ? 1 : 0;
}
