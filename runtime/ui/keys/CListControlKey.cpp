/*
 * Gives key handlers row-by-row control of a Qt tree list and sets up two kinds of key that use
 * it. Each Setup makes the list first, then sets font and columns and places it on the face; the
 * row calls work on that list afterwards. Rows are top-level items, and their pictures come from
 * m_images by index.
 */
#include "runtime/ui/keys/CListControlKey.h"

#include <algorithm>

#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>
#include "drawing/KeyFont.h"

#include "model/functions/CAniVotedDisplay.h"

void CListControlKey::DeleteAllItems() {
    if (m_pList != nullptr) {
        m_pList->clear();
    }
}

void CListControlKey::InsertItem(int row, std::string_view text, int image) {
    if (m_pList == nullptr) {
        return;
    }
    // Made without a parent and filled before it joins the list, which then owns it.
    auto* item = new QTreeWidgetItem();
    SetCell(*item, 0, ToQt(text));
    if (image >= 0 && image < m_images.size()) {
        item->setIcon(0, m_images[image]);
    }
    // Out-of-range rows go to the nearest end: with 3 rows, -1 inserts at 0 and 10 at 3.
    m_pList->insertTopLevelItem(std::clamp(row, 0, RowCount()), item);
}

void CListControlKey::SetItemText(int row, int column, std::string_view text) {
    // The row is looked up first, so m_pList is used only once a row was found.
    if (QTreeWidgetItem* item = Row(row); item != nullptr && column >= 0 && column < m_pList->columnCount()) {
        SetCell(*item, column, ToQt(text));
    }
}

void CListControlKey::DeleteItem(int row) {
    if (Row(row) != nullptr) {
        // Taking the item only detaches it from the list; the delete frees it.
        delete m_pList->takeTopLevelItem(row);
    }
}

void CListControlKey::EnsureVisible(int row) {
    if (QTreeWidgetItem* item = Row(row)) {
        m_pList->scrollToItem(item);
    }
}

int CListScreenKey::Setup(int initialValue, QWidget* parentView) {
    CScreenKey::Setup(initialValue, parentView);
    if (m_nReady == 0 || parentView == nullptr) {
        return 0;
    }
    // Must come before the lines below, which work on m_pList.
    MakeList(parentView, false);
    SetListFont(MakeQFont(OemFixedFont()));
    m_pList->setHeaderHidden(true);
    m_pList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SetColumns({{QString(), m_up.face.Width() - 10}});
    PlaceOnFace();
    SetGreyBack();
    return 1;
}

// Calls CScreenKey by name, passing over the report list base, so that the button itself is drawn.
void CListScreenKey::Paint(CCanvas* canvas) {
    CScreenKey::Paint(canvas);
}

namespace {

// A round picture of one colour with a sign in the middle.
QIcon RoundImage(QColor fill, QColor sign, const QString& text) {
    QPixmap picture(CVotedAniListKey::kImageSize, CVotedAniListKey::kImageSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(fill);
    // The circle ends at 22.5 of 24 pixels, which leaves room for its outline on every side.
    painter.drawEllipse(QRectF(1.5, 1.5, 21, 21));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(16);
    painter.setFont(font);
    painter.setPen(sign);
    painter.drawText(QRect(0, 0, CVotedAniListKey::kImageSize, CVotedAniListKey::kImageSize), Qt::AlignCenter,
                     text);
    // The painter has to let go of the pixmap before the icon takes it.
    painter.end();
    return QIcon(picture);
}

}  // namespace

QIcon CVotedAniListKey::EmergencyImage() {
    return RoundImage(QColor(0xFF, 0, 0), Qt::white, QStringLiteral("!"));
}

QIcon CVotedAniListKey::OrdinaryImage() {
    return RoundImage(QColor(0, 0x80, 0), Qt::white, QString());
}

int CVotedAniListKey::Setup(int initialValue, QWidget* parentView) {
    CScreenKey::Setup(initialValue, parentView);
    // Null when the key has no function or one of another type; Setup then stops before making a
    // list.
    const auto* data = dynamic_cast<const CAniVotedDisplay*>(Function());
    if (m_nReady == 0 || data == nullptr || parentView == nullptr) {
        return 0;
    }
    // InsertItem picks by position, so swapping these two would swap the pictures on the rows.
    m_images = {EmergencyImage(), OrdinaryImage()};
    MakeList(parentView, false);
    // The result serves as the unit of column width: with cx 8 the name column is 96 pixels wide
    // and "Time" 64.
    const int cx = SetListFont(MakeQFont(OemFixedFont()));
    m_pList->setFrameShape(QFrame::Box);
    m_pList->setIconSize(QSize(kImageSize, kImageSize));
    std::vector<Column> columns{{QStringLiteral("Caller Name"), 12 * cx}};
    const struct {
        int32_t shown;
        const char* title;
        int width;
        Qt::Alignment alignment;
    } optional[] = {
        {data->m_nShowTime, "Time", 8, Qt::AlignLeft},
        {data->m_nShowDate, "Date", 8, Qt::AlignLeft},
        {data->m_nShowCallerId, "Caller ID", 8, Qt::AlignHCenter},
        {data->m_nShowGroup, "Group", 8, Qt::AlignLeft},
        {data->m_nShowVotedChannel, "Voted Channel", 12, Qt::AlignLeft},
    };
    for (const auto& column : optional) {
        // Only a stored value of exactly 1 shows the column. A hidden one leaves no gap, so with
        // "Time" off and "Date" on, "Date" is column 1, and SetItemText must be given the shifted
        // number.
        if (column.shown == 1) {
            columns.push_back({QString::fromLatin1(column.title), column.width * cx, column.alignment});
        }
    }
    SetColumns(columns);
    PlaceOnFace();
    SetGreyBack();
    return 1;
}
