/*
 * Lets the user lay out the keys of a screen by mouse and command. A press picks a mode from what
 * lies under the pointer, moves update a tracking rectangle, and the release snaps that rectangle
 * and applies it to the document's keys. Commands from the editor window arrive through OnCommand
 * and may arm a mode, such as pasting, that the next press carries out. The view paints background
 * and grid, while a transparent overlay draws marks and drag rectangles above the key controls.
 * The selection holds plain pointers to keys the document owns, so ForgetKey must drop a key that
 * goes away.
 */
#include "editor/shell/design/CKelvowinView.h"

#include <algorithm>
#include <unordered_set>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include "drawing/ColorRef.h"
#include "editor/shell/core/CEditorData.h"
#include "editor/shell/core/CEditorDialogs.h"
#include "editor/shell/core/CEditorHost.h"
#include "editor/shell/core/CEditorWindowHost.h"
#include "editor/shell/core/CommandIds.h"
#include "editor/shell/core/ScreenFileUtils.h"
#include "editor/shell/design/CGridDialog.h"
#include "editor/shell/design/CKelvowinDoc.h"
#include "editor/shell/design/CLumox12.h"
#include "editor/shell/design/ClipboardKeys.h"
#include "editor/shell/design/KeyOperations.h"
#include "model/keys/CKelvoKey.h"
#include "platform/CMessageBox.h"
#include "platform/FileSystem.h"

namespace {

constexpr uint16_t kAliDisplayType = 134;
const char* const kAppTitle = "Varenta NT";

template <class T>
bool Holds(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Removes every entry equal to the pointer and does nothing when there is none. Only the pointers
// are compared; the item itself is not read.
template <class T>
void Erase(std::vector<T*>& list, const T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

// Draws the selection marks and the tracking rectangle above the key
// controls; the mouse passes through it to the view.
class CKelvowinView::COverlay : public QWidget {
public:
    explicit COverlay(CKelvowinView& view) : QWidget(&view), m_view(view) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setObjectName(QStringLiteral("selectionOverlay"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_view.DrawMarks(painter);
        // The drag modes are tested as a range, so a mode value added between kRubberBand and
        // kResize would get a tracking rectangle as well.
        if (m_view.m_bTracking != 0 && m_view.m_nMode >= kRubberBand && m_view.m_nMode <= kResize) {
            const CRect r = Normalized(m_view.m_rcTrack);
            painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            // A pen one pixel wide paints one pixel more than the width given, so a rectangle 10
            // wide is drawn with 9. The lower limit of 0 covers a rubber band that has just
            // started and has no size yet.
            painter.drawRect(r.left, r.top, std::max(r.Width() - 1, 0), std::max(r.Height() - 1, 0));
        }
        if (const std::optional<CRect>& drag = m_view.m_dragRect) {
            painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(drag->left, drag->top, drag->Width() - 1, drag->Height() - 1);
        }
    }

private:
    CKelvowinView& m_view;
};

// Keeps only a reference to the document, which must therefore exist for as long as the view uses
// it. The overlay stores its reference to the half-built view here but does not use it until it
// paints.
CKelvowinView::CKelvowinView(CKelvowinDoc& doc, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_overlay(new COverlay(*this)) {
    setObjectName(QStringLiteral("designView"));
    setWhatsThis(QStringLiteral(
        "The screen being laid out. Click a key to select it (Shift or Ctrl adds to the selection), drag "
        "it to move it, drag a handle to size it, drag on an empty place to select the keys within, "
        "double-click a key to set its function and colours."));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the area falls back to 1024 by 768, so the grid and the print
    // scaling still have a size to work with.
    const QRect area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    SetScreenArea(area.width(), area.height());
    // Comes last, so that the overlay and the screen area are in place before the document knows
    // its view.
    m_doc.SetView(this);
}

// The child frame deletes the document before the view.
CKelvowinView::~CKelvowinView() = default;

void CKelvowinView::SetScreenArea(int width, int height) {
    m_areaWidth = width;
    m_areaHeight = height;
    setMinimumSize(0, 0);
    // The overlay is at least 4096 pixels each way, even for an area of 1920 by 1080, so that
    // marks still show on keys lying beyond the area.
    m_overlay->setGeometry(0, 0, std::max(width, 4096), std::max(height, 4096));
}

void CKelvowinView::SetDragRect(const std::optional<CRect>& rect) {
    m_dragRect = rect;
    m_overlay->update();
}

// The overlay and the key controls are children of the same view, so a control created or raised
// later would cover the marks until this is called.
void CKelvowinView::RaiseOverlay() {
    m_overlay->raise();
}

CSnapGrid CKelvowinView::Grid() const {
    return {m_nGridX, m_nGridY, m_bSnap != 0, m_bGridShown != 0, m_areaWidth, m_areaHeight};
}

void CKelvowinView::SnapRect(CRect& rect, int code) const {
    ::SnapRect(rect, code, Grid());
}

void CKelvowinView::SetStatusText(const std::string& text) const {
    m_doc.Editor().Window().SetStatusText(text);
}

void CKelvowinView::ShowPointerPos(int x, int y) const {
    m_doc.Editor().Window().ShowPointerPos(x, y);
}

// Marks and background are painted by two widgets, so both need a repaint. Updating the view alone
// would not ask the overlay to redraw its marks.
void CKelvowinView::InvalidateArea(const CRect& rect) {
    update(ToQRect(rect));
    m_overlay->update(ToQRect(rect));
}

void CKelvowinView::InvalidateKey(const CKelvoKey& key) {
    InvalidateArea(KeyArea(key));
}

// Decides which of several overlapping keys is hit. A key with a function beats one without; among
// keys with a function the last in the document's order wins, among empty ones the first. With an
// empty key A, then typed keys B and C all under the point, the answer is C; with only empty keys
// A and D it is A. Returns null on a vacant place.
CKelvoKey* CKelvowinView::KeyAt(int x, int y) const {
    CKelvoKey* lastTyped = nullptr;
    CKelvoKey* firstEmpty = nullptr;
    for (const auto& key : m_doc.Keys()) {
        if (!GetKeyRect(*key).Contains(x, y)) {
            continue;
        }
        if (key->m_wFunctionTypeId != 0) {
            lastTyped = key.get();
        } else if (firstEmpty == nullptr) {
            firstEmpty = key.get();
        }
    }
    return lastTyped != nullptr ? lastTyped : firstEmpty;
}

// Puts keys with a function at the front of the selection and empty ones at the back, so front()
// is the latest typed key if there is one. It does not look for duplicates: callers clear the
// selection or test it with Holds first. The function name goes to the status bar only while a
// single key is selected.
void CKelvowinView::SelectKey(CKelvoKey* key) {
    if (key == nullptr) {
        return;
    }
    if (key->m_wFunctionTypeId != 0) {
        m_selection.insert(m_selection.begin(), key);
    } else {
        m_selection.push_back(key);
    }
    InvalidateKey(*key);
    if (m_selection.size() == 1) {
        SetStatusText(m_selection.front()->m_strFunctionName);
    }
}

void CKelvowinView::ClearSelection() {
    if (m_selection.empty()) {
        return;
    }
    // The area of the marks is gathered while the list still holds the keys; after the clear there
    // would be nothing left to tell which part to repaint.
    CRect all;
    for (const CKelvoKey* key : m_selection) {
        all = United(all, KeyArea(*key));
    }
    m_selection.clear();
    SetStatusText("");
    InvalidateArea(all);
}

void CKelvowinView::DeselectKey(CKelvoKey* key) {
    Erase(m_selection, key);
    if (key != nullptr) {
        InvalidateKey(*key);
    }
    SetStatusText("");
}

// Drops each pointer the view holds to this key: selection, paste targets, function source and
// resize key. If the key was being resized, the drag ends here, and the mouse release that follows
// finds m_bTracking at 0 and does nothing.
void CKelvowinView::ForgetKey(const CKelvoKey* key) {
    Erase(m_selection, key);
    Erase(m_pasteTargets, key);
    if (m_pFunctionSource == key) {
        m_pFunctionSource = nullptr;
    }
    if (m_pResizeKey == key) {
        m_pResizeKey = nullptr;
        if (m_nMode == kResize) {
            m_nMode = kIdle;
            m_bTracking = 0;
        }
    }
}

// Painting.

void CKelvowinView::RenderDesign(QPainter& painter, const QRect& clip, bool marks) const {
    const uint32_t back = m_doc.Info().m_crBackground;
    painter.fillRect(clip, ColorRefToQColor(back));
    if (m_bGridShown != 0 && m_nGridX > 0 && m_nGridY > 0) {
        // Weighs green 6, red 3 and blue 1 to choose dots that stand out. Pure green gives 6 * 255
        // / 10 = 153 and black dots, pure red gives 76 and white ones.
        const int luminance = (6 * GetGValue(back) + 3 * GetRValue(back) + GetBValue(back)) / 10;
        painter.setPen(luminance >= 150 ? Qt::black : Qt::white);
        const int right = clip.x() + clip.width();
        const int bottom = clip.y() + clip.height();
        // Starts at the grid line at or before the clip, so dots fall on the same places whichever
        // part is repainted. With a step of 8 and a clip starting at 37, the first column is 37 /
        // 8 * 8 = 32.
        const int x0 = (clip.x() / m_nGridX) * m_nGridX;
        const int y0 = (clip.y() / m_nGridY) * m_nGridY;
        for (int y = y0; y <= bottom; y += m_nGridY) {
            for (int x = x0; x <= right; x += m_nGridX) {
                painter.drawPoint(x, y);
            }
        }
    }
    // paintEvent and RenderPage both pass false and have the marks drawn later, since marks drawn
    // here would lie beneath the keys.
    if (marks) {
        DrawMarks(painter);
    }
}

void CKelvowinView::DrawMarks(QPainter& painter) const {
    for (const CKelvoKey* key : m_selection) {
        DrawSelectionHandles(*key, painter, ColorRefToQColor(kHandleColour));
    }
    for (const CKelvoKey* key : m_pasteTargets) {
        DrawSelectionHandles(*key, painter, ColorRefToQColor(kPasteTargetColour));
    }
}

void CKelvowinView::RenderPage(QPainter& painter, const QRect& page) {
    if (m_areaWidth <= 0 || m_areaHeight <= 0 || page.isEmpty()) {
        return;
    }
    // The whole screen area on the page, as large as it fits, and with it
    // any key that lies beyond the area (a screen made on a larger display).
    QRect area(0, 0, m_areaWidth, m_areaHeight);
    for (const auto& key : m_doc.Keys()) {
        area = area.united(ToQRect(GetKeyRect(*key)));
    }
    // Moves only the top left corner back to the origin and leaves the right and bottom edges. A
    // key at a negative position would otherwise widen the area to the left, while the page is
    // laid out from 0, 0.
    area.setTopLeft(QPoint(0, 0));
    // The smaller ratio wins, so the whole area fits and keeps its proportions. An area of 1024 by
    // 768 on a page of 2000 by 1000 gives 1.95 and 1.30; at 1.30 it prints about 1333 wide and
    // 1000 high.
    const double scale = std::min(page.width() / static_cast<double>(area.width()),
                                  page.height() / static_cast<double>(area.height()));
    painter.save();
    painter.translate(page.topLeft());
    painter.scale(scale, scale);
    painter.setClipRect(area);
    RenderDesign(painter, area, false);
    // The keys as their controls draw them, in their stacking order. Each is
    // recorded first: a widget rendered straight onto a printer becomes a
    // picture of pixels, while a recording keeps its text and lines, so the
    // page holds the keys' captions as text. A recording plays back scaled
    // from its own resolution to the device's; that share is taken out.
    const QPaintDevice* device = painter.device();
    // The children of the view include the overlay too, so this set tells which of them belong to
    // keys. The loop below walks the children rather than the document's keys to follow the
    // stacking order.
    std::unordered_set<const QWidget*> keyWindows;
    for (const auto& key : m_doc.Keys()) {
        if (const CLumox12* control = KeyControl(*key)) {
            keyWindows.insert(control->Window());
        }
    }
    // Every recording has the same resolution, so one share serves all keys.
    const QPicture resolution;
    // If a recording has 96 dots per inch and the printer 600, drawPicture enlarges it by 600 / 96
    // = 6.25; scaling by 96 / 600 = 0.16 first cancels that, and only the page scale remains.
    const double shareX =
        device != nullptr ? resolution.logicalDpiX() / static_cast<double>(device->logicalDpiX()) : 1.0;
    const double shareY =
        device != nullptr ? resolution.logicalDpiY() / static_cast<double>(device->logicalDpiY()) : 1.0;
    for (QObject* child : children()) {
        auto* window = qobject_cast<QWidget*>(child);
        if (window == nullptr || !keyWindows.contains(window)) {
            continue;
        }
        QPicture recording;
        {
            // The inner block ends this painter before the recording is played back, since a
            // picture is complete only when its painter has finished.
            QPainter recorder(&recording);
            window->render(&recorder, QPoint(), QRegion(), QWidget::DrawChildren);
        }
        painter.save();
        // The recording starts at the window's own corner, so the painter is moved to the window's
        // place in the view. The save and restore around it keep each key's shift and scale from
        // adding to the next.
        painter.translate(window->pos());
        painter.scale(shareX, shareY);
        painter.drawPicture(0, 0, recording);
        painter.restore();
    }
    // The selection marks above the keys, as the screen shows them.
    DrawMarks(painter);
    painter.restore();
}

void CKelvowinView::paintEvent(QPaintEvent* event) {
    // Drawn into a picture of the screen's size first, so the grid never flickers.
    const QRect clip = event->rect();
    QImage buffer(clip.size(), QImage::Format_RGB32);
    {
        QPainter painter(&buffer);
        // Shifts the painter so that RenderDesign can work in view coordinates while the buffer
        // covers only the clip. The fill in RenderDesign covers the whole buffer, which matters
        // because the view is marked opaque and Qt clears nothing beneath it.
        painter.translate(-clip.topLeft());
        RenderDesign(painter, clip, false);
    }
    QPainter(this).drawImage(clip.topLeft(), buffer);
    if (m_bControlsShown == 0) {
        // Set before the call, so a paint event raised while the controls are being shown does not
        // start the same work again.
        m_bControlsShown = 1;
        m_doc.ShowAllControls();
    }
}

void CKelvowinView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The tool box is opened on the first show only; if the user closes it, showing the view again
    // leaves it closed.
    if (!m_toolBoxShown) {
        m_toolBoxShown = true;
        m_doc.Editor().Window().ShowToolBox(true);
    }
}

// Mouse.

void CKelvowinView::SetCursorFor(int code) {
    // Code 1 is the body of a key, 2 to 5 are corner handles and 6 to 9 are side handles, with
    // opposite handles sharing a cursor. Code 0 and unknown codes give the arrow.
    switch (code) {
        case 1:
            setCursor(Qt::SizeAllCursor);
            break;
        case 2:
        case 4:
            setCursor(Qt::SizeFDiagCursor);
            break;
        case 3:
        case 5:
            setCursor(Qt::SizeBDiagCursor);
            break;
        case 6:
        case 8:
            setCursor(Qt::SizeHorCursor);
            break;
        case 7:
        case 9:
            setCursor(Qt::SizeVerCursor);
            break;
        case kPasteCode:
            setCursor(Qt::CrossCursor);
            break;
        case kMacroCode:
            setCursor(Qt::WhatsThisCursor);
            break;
        case kMacroKeyCode:
            setCursor(Qt::ForbiddenCursor);
            break;
        default:
            setCursor(Qt::ArrowCursor);
            break;
    }
}

void CKelvowinView::UpdateHitCode(int x, int y) {
    if (m_nMode == kPasteFunction || m_nMode == kPaste) {
        m_nHitCode = kPasteCode;
        SetStatusText(m_nMode == kPasteFunction ? "Paste Function mode" : "Paste mode.");
    } else if (m_nMode == kMacro) {
        const CKelvoKey* macroKey = m_doc.Editor().Data().m_macro.m_pMacroKey;
        m_nHitCode = macroKey != nullptr && KeyAt(x, y) == macroKey ? kMacroKeyCode : kMacroCode;
        SetStatusText("Macro sequence.  To end sequence, double-click in vacant area.");
    } else if (m_nMode == kIdle) {
        m_nHitCode = 0;
        // Only selected keys are tested, so the pointer over an unselected key keeps code 0 and
        // the arrow. The first hit in selection order counts, and mousePressEvent searches in the
        // same order to find the key this code belongs to.
        for (const CKelvoKey* key : m_selection) {
            if (const int code = HitTestKey(*key, x, y); code != 0) {
                m_nHitCode = code;
                break;
            }
        }
    }
}

void CKelvowinView::mouseMoveEvent(QMouseEvent* event) {
    if (m_bLocked != 0) {
        return;
    }
    const QPoint p = event->position().toPoint();
    if (m_bTracking != 0) {
        if (m_nMode == kRubberBand) {
            m_nHitCode = 0;
            m_overlay->update();
            m_rcTrack.right = p.x();
            m_rcTrack.bottom = p.y();
        } else if (m_nMode == kMove) {
            m_nHitCode = 1;
            TrackRect(m_nHitCode, p.x(), p.y());
        } else if (m_nMode == kResize) {
            // The hit code stays as it was at the press, so the same handle is dragged even when
            // the pointer runs ahead of it or crosses another key.
            TrackRect(m_nHitCode, p.x(), p.y());
        }
        m_overlay->update();
    } else {
        UpdateHitCode(p.x(), p.y());
    }
    SetCursorFor(m_nHitCode);
    // A press sets this to 1 and any later move clears it, which lets the release tell a plain
    // click from a drag.
    m_bNotMoved = 0;
    ShowPointerPos(p.x(), p.y());
}

// Moves the tracking rectangle only; the keys stay where they are until the release. A move adds
// the step since the last pointer position, while a resize puts the dragged edges at the pointer
// itself.
void CKelvowinView::TrackRect(int code, int x, int y) {
    if (m_nMode == kMove) {
        m_rcTrack = m_rcTrack.Offset(x - m_ptLast.x(), y - m_ptLast.y());
        m_ptLast = QPoint(x, y);
        return;
    }
    CRect& r = m_rcTrack;
    const CHandleEdges edges = HandleEdges(code);
    r.left = edges.left ? x : r.left;
    r.top = edges.top ? y : r.top;
    r.right = edges.right ? x : r.right;
    r.bottom = edges.bottom ? y : r.bottom;
    // Keeps the rectangle at least 6 pixels wide and, below, as high. With left at 100, dragging
    // the right edge to 103 gives a right edge of 106.
    if (r.right - r.left < 6) {
        r.right = r.left + 6;
    }
    if (r.bottom - r.top < 6) {
        r.bottom = r.top + 6;
    }
}

// Returns true when the press belongs to a macro recording and must not select or drag anything. A
// press on another key adds a step; one on the macro key itself or on a vacant place is swallowed
// without a step. In macro mode without a macro key, the view returns to idle and the press is
// handled as usual.
bool CKelvowinView::MacroPress(int x, int y) {
    CMacroRecording& macro = m_doc.Editor().Data().m_macro;
    if (m_nMode != kMacro) {
        macro.ForgetMacroKey(nullptr);
        return false;
    }
    if (macro.m_pMacroKey == nullptr) {
        m_nMode = kIdle;
        macro.ForgetMacroKey(nullptr);
        return false;
    }
    CKelvoKey* key = KeyAt(x, y);
    if (key != nullptr && key != macro.m_pMacroKey) {
        AddKeyStep(macro.m_macroSteps, key);
    }
    return true;
}

void CKelvowinView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_bLocked != 0) {
        return;
    }
    const QPoint p = event->position().toPoint();
    const int x = p.x();
    const int y = p.y();
    if (MacroPress(x, y)) {
        return;
    }
    // A touch gives no move before its press: take the pointer code here too.
    if (m_nMode == kIdle) {
        UpdateHitCode(x, y);
    }
    m_bTracking = 1;
    m_bNotMoved = 1;
    CKelvoKey* key = KeyAt(x, y);
    if (key != nullptr) {
        m_doc.MoveKeyToEnd(key);
    }
    if (m_nMode == kPasteFunction) {
        // The mode stays on after each key, so one function can be given to several keys in a row;
        // a press on a vacant place ends it.
        if (key != nullptr) {
            PasteFunctionOnto(key);
        } else {
            EndPasteFunction();
        }
    } else if (m_nMode == kPaste) {
        // Pasting needs a vacant place. A press on a key changes nothing and leaves the paste mode
        // waiting for the next press.
        if (key == nullptr) {
            PasteAt(x, y);
            m_nMode = kIdle;
            m_bTracking = 0;
            SetCursorFor(0);
        }
    } else if (m_nMode == kIdle) {
        // A handle may be hit where KeyAt finds no key, so a press without a key also searches the
        // selected keys. Codes above 1 are handles and lead to a resize even when a key lies
        // beneath them.
        if (key == nullptr || (m_nHitCode != 0 && m_nHitCode != 1)) {
            for (CKelvoKey* selected : m_selection) {
                if (HitTestKey(*selected, x, y) != 0) {
                    // This empties and refills the list the loop is walking. It works because the
                    // pointer was copied into selected and the break leaves the loop before its
                    // iterator is used again.
                    ClearSelection();
                    SelectKey(selected);
                    m_nMode = kResize;
                    m_pResizeKey = selected;
                    m_rcTrack = GetKeyRect(*selected);
                    break;
                }
            }
        } else {
            // An unselected key replaces the selection, or joins it with Shift or Ctrl. A selected
            // key leaves it with Shift or Ctrl, and without them the selection stays whole, so
            // that a group can be dragged by any of its keys.
            const bool extend = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
            if (!Holds(m_selection, key)) {
                if (!extend) {
                    ClearSelection();
                }
                SelectKey(key);
            } else if (extend) {
                DeselectKey(key);
            }
            m_ptPress = m_ptLast = p;
            m_nMode = kMove;
            CRect all;
            for (const CKelvoKey* selected : m_selection) {
                all = United(all, GetKeyRect(*selected));
            }
            m_rcTrack = all;
        }
        // Still idle means that neither a key nor a handle was hit, so a rubber band starts with
        // no size at the press point.
        if (m_nMode == kIdle) {
            m_nMode = kRubberBand;
            m_rcTrack = {x, y, x, y};
        }
    }
    m_overlay->update();
}

void CKelvowinView::mouseReleaseEvent(QMouseEvent* event) {
    // Tracking is already 0 after a double-click on a key, a finished paste or a forgotten resize
    // key, so the release belonging to them changes nothing.
    if (event->button() != Qt::LeftButton || m_bLocked != 0 || m_bTracking == 0) {
        return;
    }
    const QPoint p = event->position().toPoint();
    m_bTracking = 0;
    // Snapping works on a copy, because the move below needs the difference between the free and
    // the snapped rectangle, and the rubber band uses the free one.
    CRect snapped = m_rcTrack;
    SnapRect(snapped, m_nHitCode);
    if (m_nMode == kRubberBand) {
        SelectInBand(m_rcTrack);
        SetCursorFor(0);
        m_nMode = kIdle;
    } else if (m_nMode == kMove) {
        if (m_bNotMoved == 0) {
            // Adds the snap correction to the pointer's path. If a key at 80 is dragged by 23, its
            // rectangle stands at 103; when that snaps to 100 the correction is -3, so the key
            // moves by 20 and lands on 100.
            const QPoint target = p + QPoint(snapped.left - m_rcTrack.left, snapped.top - m_rcTrack.top);
            const QPoint delta = target - m_ptPress;
            MoveSelection(delta.x(), delta.y());
        }
        m_nMode = kIdle;
        SetCursorFor(0);
    } else if (m_nMode == kResize) {
        CRect rect = snapped;
        if (m_pResizeKey != nullptr) {
            if (m_pResizeKey->m_wFunctionTypeId == kAliDisplayType) {
                // The ALI display stays square, in steps of 32 pixels.
                const int side = std::max((rect.Width() / 32) * 32, 224);
                const int border = m_pResizeKey->m_offLook.m_nBorderWidth;
                rect = {rect.left, rect.top, rect.left + side + 2 * border, rect.top + side + 2 * border};
            }
            // Invalidated once at the old place and again at the new one; with only the second
            // call, marks could remain where the key was.
            InvalidateKey(*m_pResizeKey);
            SetKeyRect(*m_pResizeKey, rect);
            InvalidateKey(*m_pResizeKey);
            m_doc.SetModifiedFlag();
        }
        m_nMode = kIdle;
        SetCursorFor(0);
    }
    m_overlay->update();
}

void CKelvowinView::SelectInBand(const CRect& band) {
    // A band dragged up or to the left has its edges swapped and must be put in order before
    // testing. A key counts only if both its top left and bottom right corners lie within, so a
    // key merely touched stays out. A plain click on a vacant place comes here too and simply
    // clears the selection.
    const CRect r = Normalized(band);
    ClearSelection();
    for (const auto& key : m_doc.Keys()) {
        const CRect k = GetKeyRect(*key);
        if (r.Contains(k.left, k.top) && r.Contains(k.right, k.bottom)) {
            SelectKey(key.get());
        }
    }
}

// Shifts every selected key by the same distance, so their places relative to each other are kept.
// The areas before and after are gathered separately, since both need a repaint.
void CKelvowinView::MoveSelection(int dx, int dy) {
    CRect before;
    CRect after;
    for (CKelvoKey* key : m_selection) {
        before = United(before, KeyArea(*key));
        CRect r = GetKeyRect(*key);
        r = r.Offset(dx, dy);
        SetKeyRect(*key, r);
        after = United(after, KeyArea(*key));
        if (CLumox12* control = KeyControl(*key)) {
            control->Show();
        }
    }
    InvalidateArea(before);
    InvalidateArea(after);
    m_doc.SetModifiedFlag();
}

// Returns true when the double-click was used up by a recording. On a vacant place it ends the
// sequence and opens the key sheet on a copy of the macro key; on a key it does nothing more, as
// the press before it has already been through MacroPress.
bool CKelvowinView::MacroDoubleClick(int x, int y) {
    CEditorHost& editor = m_doc.Editor();
    CMacroRecording& macro = editor.Data().m_macro;
    if (m_nMode == kMacro && macro.m_pMacroKey != nullptr) {
        if (KeyAt(x, y) != nullptr) {
            return true;
        }
        SetStatusText("");
        CKelvoKey* macroKey = macro.m_pMacroKey;
        CKelvoKey sheetKey;
        sheetKey.CopyFrom(*macroKey);
        macro.SetPendingMacroKey(macroKey);
        const int result = editor.Dialogs().KeySheet(&editor.Window().MainWindow(), sheetKey, true);
        // The sheet edits the copy, so the key and the modified flag change only on OK or when the
        // recording is to go on. Cancel leaves the key as it was.
        if (result == IDOK || result == static_cast<int>(kCmdMacroStart)) {
            macroKey->CopyFrom(sheetKey);
            m_doc.SetModifiedFlag();
        }
        // Returning here keeps the macro mode and the macro key, so recording continues. Any other
        // result, Cancel included, ends the recording below.
        if (result == kCmdMacroStart) {
            return true;
        }
        macro.ForgetMacroKey(nullptr);
        m_nMode = kIdle;
        editor.Window().SetMacroRecording(false);
        return true;
    }
    if (m_nMode == kMacro) {
        m_nMode = kIdle;
    }
    macro.ForgetMacroKey(nullptr);
    SetStatusText("");
    return false;
}

void CKelvowinView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint p = event->position().toPoint();
    if (MacroDoubleClick(p.x(), p.y())) {
        return;
    }
    if (CKelvoKey* key = KeyAt(p.x(), p.y())) {
        // Ends any drag the first press began, so the release after the double-click cannot move
        // the key.
        m_bTracking = 0;
        m_nMode = kIdle;
        ClearSelection();
        OpenKeySheet(*key, false);
        // The key is selected again only after the sheet has closed, because SelectKey goes by the
        // key's function type and name, and the sheet may have changed both.
        SelectKey(key);
    }
}

int CKelvowinView::OpenKeySheet(CKelvoKey& key, bool startFunction) {
    CEditorHost& editor = m_doc.Editor();
    CKelvoKey sheetKey;
    sheetKey.CopyFrom(key);
    // The pending key is the document's own key, not the sheet's copy, which is gone when this
    // method returns.
    editor.Data().m_macro.SetPendingMacroKey(&key);
    const int result = editor.Dialogs().KeySheet(&editor.Window().MainWindow(), sheetKey, startFunction);
    // "Start List" closes the sheet as OK does, then starts the recording.
    if (result == IDOK || result == static_cast<int>(kCmdMacroStart)) {
        key.CopyFrom(sheetKey);
        m_doc.SetModifiedFlag();
    }
    if (result == static_cast<int>(kCmdMacroStart)) {
        editor.Window().PostCommand(kCmdMacroStart);
    }
    return result;
}

void CKelvowinView::keyPressEvent(QKeyEvent* event) {
    // Escape leaves full screen, but the event still goes on to the base class like any other key.
    if (event->key() == Qt::Key_Escape && m_doc.Editor().Window().IsFullScreen()) {
        m_doc.Editor().Window().OnFullScreen();
    }
    QWidget::keyPressEvent(event);
}

void CKelvowinView::OnActivate() {
    CEditorHost& editor = m_doc.Editor();
    editor.Window().SelectScreenTitle(m_doc.m_strTitleText);
    if (!m_doc.m_strGroup.empty()) {
        std::error_code ec;
        const std::filesystem::path folder = ResolveCaseInsensitive(GroupsFolder(), m_doc.m_strGroup);
        // The work group follows the screen only if its folder exists. The error code form reports
        // a failed lookup as false instead of throwing.
        if (std::filesystem::is_directory(folder, ec)) {
            editor.Data().m_strWorkGroup = m_doc.m_strGroup;
        }
    }
    // The mode is taken afresh from the window, since a recording may have started or ended while
    // another screen was active. A paste mode left waiting here is dropped.
    m_nMode = editor.Window().IsMacroRecording() ? kMacro : kIdle;
}

// Clipboard and function copies.

bool CKelvowinView::ClipboardHasKeys() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasFormat(QLatin1String(kClipboardMimeType));
}

void CKelvowinView::CopyKeys() {
    m_bUndoable = 1;
    CRect all;
    for (const CKelvoKey* key : m_selection) {
        all = United(all, GetKeyRect(*key));
    }
    CEditorData& data = m_doc.Editor().Data();
    // The size of the copied block is kept in the editor's data rather than in this view, so a
    // paste into another screen can place the block too.
    data.m_cxClip = all.Width();
    data.m_cyClip = all.Height();
    const QPoint centre((all.left + all.right) / 2, (all.top + all.bottom) / 2);
    const std::vector<uint8_t> bytes = WriteClipboardKeys(m_selection, centre);
    auto* mime = new QMimeData;
    mime->setData(QLatin1String(kClipboardMimeType), QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                                                static_cast<qsizetype>(bytes.size())));
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
}

void CKelvowinView::PasteAt(int x, int y) {
    ClearSelection();
    m_rcTrack = {};
    const CEditorData& data = m_doc.Editor().Data();
    CRect target{x, y, x + data.m_cxClip, y + data.m_cyClip};
    // With the grid hidden the block is centred on the pointer, with the grid shown its top left
    // corner goes there. A block of 100 by 40 pasted at 200, 100 spans 150 to 250 across when
    // centred, otherwise 200 to 300, before snapping.
    if (m_bGridShown == 0) {
        target = target.Offset(-data.m_cxClip / 2, -data.m_cyClip / 2);
    }
    SnapRect(target, 0);
    int pasted = 0;
    if (const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        mime != nullptr && mime->hasFormat(QLatin1String(kClipboardMimeType))) {
        const QByteArray bytes = mime->data(QLatin1String(kClipboardMimeType));
        pasted = PasteKeys(
            std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())),
            (target.left + target.right) / 2, (target.top + target.bottom) / 2);
    }
    m_overlay->update();
    if (pasted > 0) {
        m_doc.SetModifiedFlag();
    }
    m_bUndoable = 0;
}

// Returns how many keys were added, and 0 when the data cannot be read. All keys move by the
// distance between the copied centre and the new one: from 300, 200 to 150, 100 that is -150,
// -100. A key that fails ValidateKey is handed to DeleteKey and not counted.
int CKelvowinView::PasteKeys(std::span<const uint8_t> data, int cx, int cy) {
    QPoint centre;
    std::vector<std::unique_ptr<CKelvoKey>> keys;
    if (!ReadClipboardKeys(data, centre, keys)) {
        return 0;
    }
    const int dx = cx - centre.x();
    const int dy = cy - centre.y();
    int pasted = 0;
    for (auto& key : keys) {
        if (!m_doc.ValidateKey(*key, KeyProgId(*key))) {
            m_doc.DeleteKey(std::move(key));
            continue;
        }
        CRect r = GetKeyRect(*key);
        r = r.Offset(dx, dy);
        SetKeyRect(*key, r);
        // The plain pointer is taken before the move, because the unique pointer is empty once the
        // document has the key.
        CKelvoKey* added = key.get();
        m_doc.InsertKey(std::move(key));
        SelectKey(added);
        ++pasted;
    }
    return pasted;
}

// Gives the source's function to a key that has none or has one of the same type. The source
// itself and keys of another type are passed over silently, and the paste mode goes on.
void CKelvowinView::PasteFunctionOnto(CKelvoKey* key) {
    const CKelvoKey* source = m_pFunctionSource;
    if (key == nullptr || source == nullptr || key == source ||
        (key->m_wFunctionTypeId != 0 && key->m_wFunctionTypeId != source->m_wFunctionTypeId)) {
        return;
    }
    // A source without a function object has nothing to give.
    if (source->GetFunction() == nullptr) {
        return;
    }
    std::unique_ptr<CData> clone = source->GetFunction()->Clone();
    key->m_nKeyWordA = 0;
    // The type is read from the clone before the clone is handed over. Each target gets its own
    // clone, so source and targets share no function object.
    key->m_wFunctionTypeId = clone->FunctionTypeId();
    key->SetFunction(std::move(clone));
    key->SetFunctionName(source->GetFunctionName());
    if (!Holds(m_pasteTargets, key)) {
        m_pasteTargets.push_back(key);
    }
    InvalidateKey(*key);
    m_doc.SetModifiedFlag();
}

// Forgetting the source also disables the paste function command until a function is copied again.
// The targets are invalidated before the list is cleared, so their marks disappear.
void CKelvowinView::EndPasteFunction() {
    m_nMode = kIdle;
    m_pFunctionSource = nullptr;
    SetCursorFor(0);
    SetStatusText("Paste function..., The end of the paste function mode");
    for (const CKelvoKey* key : m_pasteTargets) {
        InvalidateKey(*key);
    }
    m_pasteTargets.clear();
}

void CKelvowinView::OnCopyFunction() {
    if (m_selection.size() == 1) {
        // Only the key is remembered, not its function. The function is cloned at each paste, so a
        // change made to the source in between is passed on.
        m_pFunctionSource = m_selection.front();
    } else if (m_selection.empty()) {
        CMessageBox::Show("Please select an object first!", kAppTitle);
    } else {
        CMessageBox::Show("Select only one button for 'Copy Fuction'", kAppTitle);
    }
}

void CKelvowinView::OnDelete() {
    m_bUndoable = 1;
    // Walks a copy, so that a key taken out of m_selection by ForgetKey while it is being removed
    // does not upset the loop.
    const std::vector<CKelvoKey*> selected = m_selection;
    for (CKelvoKey* key : selected) {
        InvalidateKey(*key);
        m_doc.RemoveKey(key);
    }
    m_selection.clear();
    SetCursorFor(0);
    m_overlay->update();
}

void CKelvowinView::OnGridSettings() {
    CGridDialog dialog(this);
    dialog.Load(m_nGridX, m_nGridY, m_bSnap != 0);
    if (CMessageBox::RunModal(CGridDialog::kDialogId, "Grid Settings", IDCANCEL, [&dialog] {
            return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
        }) != IDOK) {
        // A cancelled dialog leaves the step and the snapping as they were; the members are
        // written only after OK.
        return;
    }
    m_nGridX = dialog.Width();
    m_nGridY = dialog.Height();
    m_bSnap = dialog.Snap() ? 1 : 0;
    update();
}

void CKelvowinView::OnBackgroundColour() {
    CEditorHost& editor = m_doc.Editor();
    if (const std::optional<uint32_t> colour =
            editor.Dialogs().ChooseColour(this, m_doc.Info().m_crBackground)) {
        m_doc.SetBackColor(*colour);
        update();
    }
}

void CKelvowinView::OnPrint(bool preview) {
    // The editor's printer, with the page layout of Print Setup.
    QPrinter& printer = m_doc.Editor().Dialogs().Printer();
    // Shared by preview and printing, so both lay out the page alike. If the painter cannot start
    // on the target, nothing is drawn.
    const auto print = [this](QPrinter* target) {
        QPainter painter;
        if (painter.begin(target)) {
            RenderPage(painter, QRect(0, 0, target->width(), target->height()));
        }
    };
    if (preview) {
        QPrintPreviewDialog dialog(&printer, this);
        // The preview asks for the page whenever it needs it, possibly several times, so the
        // drawing must not change the document.
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this, print);
        CMessageBox::RunModal(57609, "Print Preview", IDCANCEL, [&dialog] { return dialog.exec(); });
        return;
    }
    if (m_doc.Editor().Dialogs().ChoosePrinter(this, printer)) {
        print(&printer);
    }
}

// Returns true for each command the view handles itself and false for the rest, so the caller can
// tell that a command is still open.
bool CKelvowinView::OnCommand(uint32_t id) {
    switch (id) {
        case kCmdEditCopy:
            CopyKeys();
            return true;
        case kCmdEditCut:
            m_bUndoable = 1;
            CopyKeys();
            // Must follow the copy, since deleting empties the selection that CopyKeys reads.
            OnDelete();
            return true;
        case kCmdEditClear:
            OnDelete();
            return true;
        case kCmdEditPaste:
            // Only arms the mode; the keys are pasted by the next press on a vacant place, which
            // supplies the position.
            m_nMode = kPaste;
            return true;
        case kCmdEditUndo:
            PasteAt(-1, -1);
            m_bUndoable = 0;
            return true;
        case kCmdEditSelectAll:
            // Cleared first, because SelectKey would enter a key that is already selected a second
            // time.
            ClearSelection();
            for (const auto& key : m_doc.Keys()) {
                SelectKey(key.get());
            }
            m_overlay->update();
            return true;
        case kCmdCopyFunction:
            OnCopyFunction();
            return true;
        case kCmdPasteFunction:
            m_nMode = kPasteFunction;
            return true;
        case kCmdGrid:
            m_bGridShown = m_bGridShown != 0 ? 0 : 1;
            update();
            return true;
        case kCmdGridSettings:
            OnGridSettings();
            return true;
        case kCmdLockButtons:
            m_bLocked = m_bLocked != 0 ? 0 : 1;
            return true;
        case kCmdBackgroundColour:
            OnBackgroundColour();
            return true;
        case kCmdFilePrint:
            OnPrint(false);
            return true;
        case kCmdFilePrintPreview:
            OnPrint(true);
            return true;
        default:
            return false;
    }
}

// Sets the state of an action to match what OnCommand can do at present, and returns false for
// commands that are not the view's.
bool CKelvowinView::UpdateCommand(uint32_t id, QAction& action) const {
    switch (id) {
        case kCmdEditCopy:
        case kCmdEditCut:
        case kCmdEditClear:
            action.setEnabled(!m_selection.empty());
            return true;
        case kCmdEditPaste:
            // Depends on the format on the clipboard, not on a copy made in this view, so keys
            // copied in another screen can be pasted here.
            action.setEnabled(ClipboardHasKeys());
            return true;
        case kCmdEditUndo:
            action.setEnabled(m_bUndoable != 0);
            return true;
        case kCmdEditSelectAll:
            action.setEnabled(m_doc.Editor().Data().m_bDesignMode != 0);
            return true;
        case kCmdCopyFunction:
            action.setEnabled(m_selection.size() == 1);
            return true;
        case kCmdPasteFunction:
            action.setEnabled(m_pFunctionSource != nullptr);
            return true;
        case kCmdGrid:
            action.setEnabled(true);
            action.setChecked(m_bGridShown != 0);
            return true;
        case kCmdLockButtons:
            action.setEnabled(true);
            action.setChecked(m_bLocked != 0);
            return true;
        case kCmdBackgroundColour:
        case kCmdGridSettings:
        case kCmdFilePrint:
        case kCmdFilePrintPreview:
            action.setEnabled(true);
            return true;
        default:
            return false;
    }
}
