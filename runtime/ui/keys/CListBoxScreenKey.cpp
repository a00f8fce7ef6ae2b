/*
 * Places a Qt list box on the key's face, leaving a strip at the top where DrawCaption draws the
 * title. Setup makes the box; before that, and after the parent view has deleted it, the line
 * calls do nothing, GetSelection gives -1 and Lines is empty. The title is held by the key itself,
 * so it can be set without a box.
 */
#include "runtime/ui/keys/CListBoxScreenKey.h"

#include <QFontMetrics>
#include <QListWidget>

#include "drawing/CCanvas.h"
#include "drawing/KeyFont.h"
#include "runtime/ui/keys/CReportListKey.h"

CListBoxScreenKey::~CListBoxScreenKey() {
    delete m_pList.data();
}

int CListBoxScreenKey::Setup(int initialValue, QWidget* parentView) {
    CScreenKey::Setup(initialValue, parentView);
    if (m_nReady == 0 || parentView == nullptr) {
        return 0;
    }
    delete m_pList.data();
    m_pList = new QListWidget(parentView);
    m_pList->setObjectName(QString::number((m_nY & 0xFFFF) | (m_nX << 16)));
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pList->setFont(MakeQFont(OemFixedFont()));
    const int measured = QFontMetrics(m_pList->font()).height();
    // Falls back to 12 pixels when the font reports no height. With a height of 14 on a face 100
    // high, the list starts 14 down and is 85 high.
    const int titleHeight = measured > 0 ? measured : 12;
    const CRect& face = m_up.face;
    m_pList->setGeometry(face.left, face.top + titleHeight, face.Width() - 1,
                         face.Height() - titleHeight - 1);
    m_pList->show();
    return 1;
}

void CListBoxScreenKey::DrawCaption(int /*band*/, CKeyLook* look, CCanvas* canvas) {
    if (look == nullptr || canvas == nullptr || m_strTitle.empty()) {
        return;
    }
    const CFontSpec oldFont = canvas->SelectFont(OemFixedFont());
    const COLORREF oldText = canvas->SetTextColor(look->textColour);
    const BkMode oldMode = canvas->SetBkMode(BkMode::Transparent);
    // Starts two pixels in, so the title does not touch the face's left edge.
    CRect area{look->face.left + 2, look->face.top, look->face.right, look->face.bottom};
    canvas->DrawText(m_strTitle, area, DT_SINGLELINE);
    canvas->SetBkMode(oldMode);
    canvas->SetTextColor(oldText);
    canvas->SelectFont(oldFont);
}

void CListBoxScreenKey::SetTitle(std::string_view title) {
    m_strTitle.assign(title.substr(0, kMaxTitle));
}

// An n of 0 or more replaces that line and -1 appends; a lower n changes no text, but still drops
// the selection.
void CListBoxScreenKey::SetLine(std::string_view text, int n) {
    if (m_pList == nullptr) {
        return;
    }
    const QString line = CReportListKey::ToQt(text);
    if (n >= 0) {
        // A line past the end is neither replaced nor added.
        delete m_pList->takeItem(n);
        // The count is read after the removal: replacing the last of 3 lines (n 2) compares 2 with
        // 2 and inserts at the end. With n 3 nothing was removed and the text becomes a fourth
        // line; n 4 changes nothing.
        if (n <= m_pList->count()) {
            m_pList->insertItem(n, line);
        }
    } else if (n == -1) {
        m_pList->addItem(line);
    }
    // Taking out a line can make Qt move the current row to a neighbour, so both are reset and
    // GetSelection gives -1 afterwards.
    m_pList->clearSelection();
    m_pList->setCurrentRow(-1);
}

void CListBoxScreenKey::DeleteLastLine() {
    if (m_pList != nullptr && m_pList->count() > 0) {
        // takeItem hands the item over to the caller, so it must be deleted here.
        delete m_pList->takeItem(m_pList->count() - 1);
        m_pList->clearSelection();
        m_pList->setCurrentRow(-1);
    }
}

void CListBoxScreenKey::ClearLines() {
    if (m_pList != nullptr) {
        m_pList->clear();
    }
}

void CListBoxScreenKey::DeleteSelectedLine() {
    if (const int row = GetSelection(); row >= 0) {
        delete m_pList->takeItem(row);
    }
}

int CListBoxScreenKey::GetSelection() const {
    if (m_pList == nullptr) {
        return -1;
    }
    const QList<QListWidgetItem*> selected = m_pList->selectedItems();
    // Single selection mode allows one selected item at most, so the first is the only one.
    return selected.isEmpty() ? -1 : m_pList->row(selected.front());
}

QListWidget* CListBoxScreenKey::GetList() const {
    return m_pList;
}

std::vector<std::string> CListBoxScreenKey::Lines() const {
    std::vector<std::string> lines;
    for (int row = 0; m_pList != nullptr && row < m_pList->count(); ++row) {
        lines.push_back(CReportListKey::FromQt(m_pList->item(row)->text()));
    }
    return lines;
}
