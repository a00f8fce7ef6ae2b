/*
 * Turns a press, drag and release on the first cell into a new key on the active screen. The press
 * stores the chosen function's type, name and key size in members, moves use that size to show an
 * outline in the view, and the release settles the drop point and calls CreateKeyAt, which adds
 * the key and opens its sheet. The handlers rely on that order, with m_nPressedCell and m_dragging
 * carrying the state between them. Cells 1 to 5 send their command on the press itself. Painting
 * and hit testing share the same 27-pixel cell spacing.
 */
#include "editor/shell/toolbox/CToolBox.h"

#include <algorithm>
#include <array>

#include <QCloseEvent>
#include <QComboBox>
#include <QHelpEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QWhatsThis>

#include "editor/shell/core/CEditorData.h"
#include "editor/shell/core/CEditorDialogs.h"
#include "editor/shell/core/CEditorHost.h"
#include "editor/shell/core/CEditorWindowHost.h"
#include "editor/shell/core/CommandIds.h"
#include "editor/shell/design/CKelvowinDoc.h"
#include "editor/shell/design/CKelvowinView.h"
#include "editor/shell/design/CLumox12.h"
#include "editor/shell/design/KeyOperations.h"
#include "model/FunctionTypes.h"
#include "model/keys/CKelvoKey.h"
#include "platform/CMessageBoxHost.h"
#include "platform/Cp1252.h"

namespace {

constexpr uint16_t kChannelCellType = 14;
// Both ends of the range count as trunking: Fill leaves out 85 and 100 as well as the types
// between them.
constexpr uint16_t kFirstTrunkingType = 85;
constexpr uint16_t kLastTrunkingType = 100;

struct CCell {
    int id;
    uint32_t command;  // 0: none
    const char* tip;
    const char* glyph;
    const char* whatsThis;
};

// The position in this table is the cell index that HitTestCell returns, so the order must match
// the handlers: 0 starts a drag, 1 to 5 send their command, and 6 has no command and no help text
// of its own.
constexpr std::array<CCell, CToolBox::kCellCount> kCells{{
    {6010, 0, "Create a Button", "+",
     "Create a Button: choose a function in the list below, then drag from here onto the screen and let "
     "go where the new key is to be. Its setup sheet opens on its function."},
    {6020, kCmdBackgroundColour, "Change Background Color", "C", "Change Background Color of the screen."},
    {6030, kCmdGrid, "Set Grid", "#", "Set Grid: shows or hides the grid the keys snap to."},
    {6040, kCmdLockButtons, "Lock all Objects", "L",
     "Lock all Objects: keys cannot be moved or sized while it is on."},
    {6050, kCmdEditCopy, "Copy Objects", "Cp", "Copy Objects: copies the selected keys."},
    {6060, kCmdEditPaste, "Paste Objects", "P",
     "Paste Objects: click an empty place of the screen afterwards to put the copied keys there."},
    {6070, 0, "", "", nullptr},
}};

constexpr const char* kToolBoxWhatsThis =
    "Tool Box: makes new keys and holds the commands used most while laying out a screen. Its list "
    "names the function of the next key made.";

}  // namespace

CToolBox::CToolBox(CEditorHost& editor, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint),
      m_editor(editor),
      m_wndTypeCombo(new QComboBox(this)) {
    setObjectName(QStringLiteral("toolBox"));
    setWindowTitle(QStringLiteral("Tool Box"));
    // Showing the window must not take activation from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::CrossCursor);
    m_wndTypeCombo->setObjectName(QString::number(kScreenSelectorId));
    m_wndTypeCombo->setGeometry(3, 30, kWidth - 3, m_wndTypeCombo->sizeHint().height());
    m_wndTypeCombo->setMaxVisibleItems(12);
    m_wndTypeCombo->setWhatsThis(QStringLiteral(
        "Function list: the function of the key the first cell makes. Drag from the first cell to make it."));
    setWhatsThis(QString::fromLatin1(kToolBoxWhatsThis));
    // QRect::bottom() is the last row inside the rectangle, so 1 gives the edge and 2 more the
    // margin. A list 30 high at y 30 has bottom 59 and needs 62, more than kHeight; one 24 high
    // needs 56, so 59 stands.
    setFixedSize(kWidth, std::max(kHeight, m_wndTypeCombo->geometry().bottom() + 1 + 2));
}

void CToolBox::Fill(bool trunking) {
    m_wndTypeCombo->clear();
    QStringList names;
    for (const FunctionNameEntry& entry : EditorFunctionNameList()) {
        // An entry without a name ends the table; entries after it are not listed.
        if (entry.name == nullptr) {
            break;
        }
        if (!trunking && entry.id >= kFirstTrunkingType && entry.id <= kLastTrunkingType) {
            continue;
        }
        // The table holds CP1252 text. mousePressEvent converts the chosen text back to CP1252
        // before comparing it with the table, so both conversions must stay a matching pair.
        names.append(QString::fromStdString(Cp1252ToUtf8(entry.name)));
    }
    // A sorted list: "(None)" sorts first.
    names.sort(Qt::CaseInsensitive);
    m_wndTypeCombo->addItems(names);
    m_wndTypeCombo->setCurrentIndex(0);
}

int CToolBox::HitTestCell(int x, int y) {
    if (x < 3 || x > 170 || y < 3 || y > 30) {
        return -1;
    }
    // Cells start every 27 pixels from x 3: x 29 gives 26 / 27 = 0, x 30 gives 1, and the last
    // accepted x, 170, gives 167 / 27 = 6.
    const int cell = (x - 3) / 27;
    return cell < kCellCount ? cell : -1;
}

CRect CToolBox::GetCellRect(int index) {
    if (index <= 6) {
        // Rectangles are 28 wide at a spacing of 27, so neighbours overlap by one pixel: cell 0
        // runs from 3 to 31 and cell 1 from 30 to 58.
        return {27 * index + 3, 3, 27 * index + 31, 31};
    }
    return {3, 30, 31, 58};
}

QSize CToolBox::NewKeySize(const CKeyDefault* keyDefault, uint16_t type) {
    if (keyDefault != nullptr) {
        return {keyDefault->m_graphics.m_nWidth, keyDefault->m_graphics.m_nHeight};
    }
    return {80, type == kChannelCellType ? 80 : 40};
}

void CToolBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    for (int i = 0; i < kCellCount; ++i) {
        const int width = i == 6 ? 55 : 28;
        const QRect cell(3 + 27 * i, 3, width, 28);
        // White on the top and left and dark grey on the bottom and right make the cell look
        // raised. The dark lines come second and so own the shared corners.
        painter.setPen(Qt::white);
        painter.drawLine(cell.topLeft(), cell.topRight());
        painter.drawLine(cell.topLeft(), cell.bottomLeft());
        painter.setPen(Qt::darkGray);
        painter.drawLine(cell.bottomLeft(), cell.bottomRight());
        painter.drawLine(cell.topRight(), cell.bottomRight());
        painter.setPen(i == 6 ? Qt::gray : Qt::black);
        painter.drawText(cell, Qt::AlignCenter, QLatin1String(kCells[static_cast<size_t>(i)].glyph));
    }
}

void CToolBox::mousePressEvent(QMouseEvent* event) {
    CKelvowinView* view = m_editor.Window().ActiveView();
    if (view == nullptr || event->button() != Qt::LeftButton) {
        return;
    }
    m_ptPress = event->position().toPoint();
    m_nPressedCell = HitTestCell(m_ptPress.x(), m_ptPress.y());
    if (m_nPressedCell == 0) {
        const std::string text = Utf8ToCp1252(m_wndTypeCombo->currentText().left(200).toStdString());
        // Type 0 stays when no table entry matches the text of the list.
        m_nNewKeyType = 0;
        for (const FunctionNameEntry& entry : EditorFunctionNameList()) {
            if (entry.name != nullptr && text == entry.name) {
                m_nNewKeyType = entry.id;
                break;
            }
        }
        m_strTypeName = text;
        // The key default is read at the press so that the outline already has the final size
        // while dragging. CreateKeyAt reads it again for the key itself.
        const std::unique_ptr<CKeyDefault> keyDefault =
            m_editor.Data().m_map.GetKeyDefault(static_cast<uint16_t>(m_nNewKeyType));
        const QSize size = NewKeySize(keyDefault.get(), static_cast<uint16_t>(m_nNewKeyType));
        m_cxNewKey = size.width();
        m_cyNewKey = size.height();
        m_dragging = true;
        setCursor(Qt::SizeAllCursor);
        // With the mouse grabbed, the moves and the release keep coming here while the pointer is
        // over the screen. mouseReleaseEvent must give the grab back.
        grabMouse();
    } else if (m_nPressedCell >= 1 && m_nPressedCell <= 5) {
        m_editor.Window().OnCommand(kCells[static_cast<size_t>(m_nPressedCell)].command);
    }
}

QPoint CToolBox::DropPoint(const CKelvowinView& view, const QPoint& global) const {
    // The pointer stays where the whole new key fits in the view.
    // With snapping on, the last place is a grid line, so the snap that
    // places the key cannot push it out again.
    const QPoint p = view.mapFromGlobal(global);
    const CSnapGrid grid = view.Grid();
    const bool snapping = grid.snap && grid.gridShown && grid.gridX > 0 && grid.gridY > 0;
    // A view smaller than the key gives a limit of 0, not a negative one, because std::clamp needs
    // its upper bound to be no lower than its lower bound.
    int maxX = std::max(view.width() - m_cxNewKey, 0);
    int maxY = std::max(view.height() - m_cyNewKey, 0);
    if (snapping) {
        // Integer division rounds the limit down to a grid line: a view 645 wide and a key 80 wide
        // give 565, which becomes 560 on a grid of 10.
        maxX = maxX / grid.gridX * grid.gridX;
        maxY = maxY / grid.gridY * grid.gridY;
    }
    return {std::clamp(p.x(), 0, maxX), std::clamp(p.y(), 0, maxY)};
}

void CToolBox::mouseMoveEvent(QMouseEvent* event) {
    CKelvowinView* view = m_editor.Window().ActiveView();
    if (view == nullptr) {
        return;
    }
    const QPoint global = event->globalPosition().toPoint();
    const QPoint p = view->mapFromGlobal(global);
    view->ShowPointerPos(p.x(), p.y());
    if (m_dragging) {
        const QPoint drop = DropPoint(*view, global);
        view->SetDragRect(CRect{drop.x(), drop.y(), drop.x() + m_cxNewKey, drop.y() + m_cyNewKey});
    }
}

void CToolBox::mouseReleaseEvent(QMouseEvent* event) {
    CKelvowinView* view = m_editor.Window().ActiveView();
    // The drag ends before the view is checked, so the mouse grab and the cursor are restored even
    // when no view is active any more.
    if (m_dragging) {
        releaseMouse();
        m_dragging = false;
        setCursor(Qt::CrossCursor);
    }
    if (view == nullptr) {
        m_nPressedCell = -1;
        return;
    }
    // The outline goes before CreateKeyAt opens the sheet, so it does not stay on the screen
    // behind it.
    view->SetDragRect(std::nullopt);
    if (m_nPressedCell == 0) {
        const QPoint global = event->globalPosition().toPoint();
        // A release over the Tool Box or its frame makes no key, so a plain click on the first
        // cell does nothing. A release elsewhere outside the view still makes one, since DropPoint
        // pulls the point inside.
        if (!frameGeometry().contains(global) && !geometry().contains(global)) {
            const QPoint drop = DropPoint(*view, global);
            if (CKelvoKey* key = CreateKeyAt(drop.x(), drop.y(), static_cast<uint16_t>(m_nNewKeyType))) {
                view->SelectKey(key);
            }
        }
    }
    m_nPressedCell = -1;
}

// The type comes from the argument but the function name from m_strTypeName, so a caller must set
// that member to the matching name first, as mousePressEvent does.
CKelvoKey* CToolBox::CreateKeyAt(int x, int y, uint16_t type) {
    CKelvowinDoc* doc = m_editor.Window().ActiveDocument();
    if (doc == nullptr) {
        return nullptr;
    }
    const std::unique_ptr<CKeyDefault> keyDefault = m_editor.Data().m_map.GetKeyDefault(type);
    CKelvoKey* key = doc->AddKey(CLumox12::kProgId, x, y, keyDefault.get(), false);
    if (key == nullptr) {
        return nullptr;
    }
    key->SetFunctionName(m_strTypeName);
    // The sheet opens as a double-click opens it: OK and "Start List" give
    // the key what the sheet holds (the latter then records for it).
    CKelvowinView* view = doc->GetFirstView();
    // Without a view no sheet can open, and the key is treated as if the sheet had been cancelled.
    const int result = view != nullptr ? view->OpenKeySheet(*key, true) : IDCANCEL;
    if (result != IDOK && result != static_cast<int>(kCmdMacroStart)) {
        // Cancel leaves an empty key, and the control shows it as such.
        key->SetFunctionName("");
        key->m_wFunctionTypeId = 0;
        key->m_strComment.clear();
        key->m_strKeyTextD.clear();
        key->SetFunction(nullptr);
        key->m_offLook.CopyFrom(CKeyOnOffData());
        key->m_onLook.CopyFrom(CKeyOnOffData());
        // The control is updated last, after the fields and both looks are reset, so that it shows
        // the emptied key.
        PushKeyToControl(*key, KeyControl(*key));
    }
    // A cancelled key stays in the document and is returned too, so the release handler selects it
    // like a finished one.
    return key;
}

bool CToolBox::event(QEvent* event) {
    // What's This tells what the cell under the pointer does.
    if (event->type() == QEvent::WhatsThis) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int cell = HitTestCell(help->pos().x(), help->pos().y());
        // Cell 6 and points outside the cells fall back to the text for the whole Tool Box.
        const char* text = cell >= 0 && kCells.at(static_cast<size_t>(cell)).whatsThis != nullptr
                               ? kCells.at(static_cast<size_t>(cell)).whatsThis
                               : kToolBoxWhatsThis;
        QWhatsThis::showText(help->globalPos(), QString::fromLatin1(text), this);
        return true;
    }
    return QWidget::event(event);
}

void CToolBox::closeEvent(QCloseEvent* event) {
    // Hidden only through the Tool Box command.
    event->ignore();
}
