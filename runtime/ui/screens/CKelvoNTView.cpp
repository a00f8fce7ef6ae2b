#include "runtime/ui/screens/CKelvoNTView.h"

#include <QAbstractScrollArea>
#include <QChildEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include "drawing/CQtCanvas.h"
#include "drawing/ColorRef.h"
#include "drawing/ScreenPalette.h"
#include "model/RuntimeServices.h"
#include "model/cards/CPicInfo.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/OwnPositionCard.h"
#include "runtime/ui/keys/CScreenKey.h"
#include "runtime/ui/screens/CChildFrame.h"
#include "runtime/ui/screens/CKelvoNTDoc.h"
#include "runtime/ui/screens/CKeyActionCanvas.h"
#include "runtime/ui/screens/CScreenFrameHost.h"
#include "runtime/ui/screens/CScreenKeyInput.h"

namespace {

// The "Right Mouse" setting of the own position's PIC; none without one.
int OwnRightMouseMode() {
    const auto* pic = dynamic_cast<const CPicInfo*>(GetOwnPositionCard());
    return pic != nullptr ? pic->m_podInfo.m_nRightMouse : CKelvoNTView::RightMouseNone;
}

QRect ToQRect(const CRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

// Selects the screen palette into a canvas, when one is in use.
void SelectScreenPalette(CCanvas& canvas) {
    if (const CPalette* palette = CurrentScreenPalette()) {
        canvas.SelectPalette(palette);
    }
}

// Edits, list boxes and static texts on the screen draw their text in the
// palette's control text colour over the screen's control background: light
// grey on black at night, black on white by day. Other controls keep their
// own colours.
void ApplyControlColours(QWidget& control) {
    if (qobject_cast<QLineEdit*>(&control) == nullptr &&
        qobject_cast<QAbstractScrollArea*>(&control) == nullptr &&
        qobject_cast<QLabel*>(&control) == nullptr) {
        return;
    }
    const QColor text = ColorRefToQColor(GetControlTextColor());
    const QColor background = ColorRefToQColor(GetViewBackgroundBrush().colour);
    QPalette palette = control.palette();
    for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText}) {
        palette.setColor(role, text);
    }
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window}) {
        palette.setColor(role, background);
    }
    control.setPalette(palette);
}

}  // namespace

CKelvoNTView::CKelvoNTView(CKelvoNTDoc& document, QWidget* parent)
    : QWidget(parent), m_document(document), m_rightMouseMode(OwnRightMouseMode) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_document.SetView(this);
}

CKelvoNTView::~CKelvoNTView() {
    // Keys outlive their view only when the document gets another: they
    // draw at once again.
    DropPendingBands();
    if (m_document.GetFirstView() == this) {
        m_document.SetView(nullptr);
    }
}

CChildFrame* CKelvoNTView::GetParentFrame() const {
    return qobject_cast<CChildFrame*>(parentWidget());
}

void CKelvoNTView::OnInitialUpdate() {
    if (m_bFirstUpdate) {
        return;
    }
    m_bFirstUpdate = true;
    Invalidate();
}

void CKelvoNTView::Invalidate() {
    m_bPictureValid = false;
    DropPendingBands();
    update();
}

const QImage& CKelvoNTView::Picture() {
    DrawPendingBands();
    return m_picture;
}

bool CKelvoNTView::ScheduleBandDraw(CScreenKey& key, const CRect& area) {
    if (m_pActiveCanvas != nullptr || m_picture.isNull() || !m_bPictureValid) {
        return false;
    }
    if (!key.HasPendingBands()) {
        m_pendingKeys.push_back(&key);
    }
    update(ToQRect(area));
    return true;
}

void CKelvoNTView::CancelBandDraw(CScreenKey& key) {
    std::erase(m_pendingKeys, &key);
}

void CKelvoNTView::DrawPendingBands() {
    if (m_pendingKeys.empty()) {
        return;
    }
    std::vector<CScreenKey*> keys;
    keys.swap(m_pendingKeys);
    if (m_picture.isNull() || !m_bPictureValid) {
        for (CScreenKey* key : keys) {
            key->ForgetPendingBands();
        }
        return;
    }
    QPainter painter(&m_picture);
    CQtCanvas canvas(painter, &m_textImages);
    SelectScreenPalette(canvas);
    m_pActiveCanvas = &canvas;
    for (CScreenKey* key : keys) {
        const int saved = canvas.SaveDC();
        key->DrawPendingBands(canvas);
        canvas.RestoreDC(saved);
    }
    m_pActiveCanvas = nullptr;
}

void CKelvoNTView::DropPendingBands() {
    for (CScreenKey* key : m_pendingKeys) {
        key->ForgetPendingBands();
    }
    m_pendingKeys.clear();
}

void CKelvoNTView::OnPaletteChanged() {
    if (CurrentScreenPalette() != nullptr) {
        Invalidate();
    }
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        ApplyControlColours(*child);
    }
}

void CKelvoNTView::childEvent(QChildEvent* event) {
    // A child is whole only once it is polished.
    if (event->type() == QEvent::ChildPolished && event->child()->isWidgetType()) {
        ApplyControlColours(*static_cast<QWidget*>(event->child()));
    }
    QWidget::childEvent(event);
}

CRtFunction* CKelvoNTView::HitTest(QPoint point) const {
    return m_document.KeyAt(point);
}

void CKelvoNTView::OnKeysDeleted() {
    m_pPressedKey = nullptr;
    m_pendingKeys.clear();
    Invalidate();
}

void CKelvoNTView::EnsurePicture() {
    const qreal ratio = devicePixelRatioF();
    if (m_bPictureValid && m_picture.size() == size() * ratio && m_picture.devicePixelRatio() == ratio) {
        return;
    }
    if (m_picture.size() != size() * ratio || m_picture.devicePixelRatio() != ratio) {
        m_picture = QImage(size() * ratio, QImage::Format_RGB32);
        m_picture.setDevicePixelRatio(ratio);
    }
    RenderPicture();
}

void CKelvoNTView::RenderPicture() {
    DropPendingBands();
    m_bPictureValid = true;
    ++m_nRenders;
    if (m_picture.isNull()) {
        return;
    }
    QPainter painter(&m_picture);
    CQtCanvas canvas(painter, &m_textImages);
    SelectScreenPalette(canvas);
    const int saved = canvas.SaveDC();
    // The background in the screen's colour (its nearest palette entry when
    // a palette is in use).
    canvas.SelectBrush(CBrush::Solid(ToPaletteColor(m_document.Info().m_crBackground)));
    canvas.PatBlt(0, 0, width(), height(), RasterOp::PatCopy);
    canvas.SelectStockBrush(StockBrush::White);
    // From the tail to the head: the key hit first is painted on top.
    CCanvas* const outer = m_pActiveCanvas;
    m_pActiveCanvas = &canvas;
    const auto& keys = m_document.Keys();
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        CScreenKey* key = CKelvoNTDoc::KeyView(**it);
        if (key->IsShown() == 1) {
            key->Paint(&canvas);
        }
    }
    m_pActiveCanvas = outer;
    canvas.RestoreDC(saved);
}

bool CKelvoNTView::DrawKeyArea(const CRect& area, bool withPalette,
                               const std::function<void(CCanvas&)>& draw) {
    if (m_pActiveCanvas != nullptr) {
        // Inside another drawing on the picture (the whole screen's, a
        // key's pending bands, or another key area's whose drawing reaches
        // here again): a second painter cannot open on the picture, so
        // share the open one's canvas.
        const int saved = m_pActiveCanvas->SaveDC();
        if (withPalette) {
            SelectScreenPalette(*m_pActiveCanvas);
        }
        draw(*m_pActiveCanvas);
        m_pActiveCanvas->RestoreDC(saved);
        m_pendingArea |= ToQRect(area);
        return true;
    }
    if (m_picture.isNull() || !m_bPictureValid) {
        return false;
    }
    DrawPendingBands();
    {
        QPainter painter(&m_picture);
        CQtCanvas canvas(painter, &m_textImages);
        if (withPalette) {
            SelectScreenPalette(canvas);
        }
        m_pActiveCanvas = &canvas;
        m_pendingArea = QRect();
        draw(canvas);
        m_pActiveCanvas = nullptr;
    }
    update(ToQRect(area) | m_pendingArea);
    m_pendingArea = QRect();
    return true;
}

void CKelvoNTView::paintEvent(QPaintEvent* event) {
    EnsurePicture();
    DrawPendingBands();
    QPainter painter(this);
    painter.drawImage(event->rect(), m_picture,
                      QRectF(event->rect().topLeft() * m_picture.devicePixelRatio(),
                             event->rect().size() * m_picture.devicePixelRatio()));
}

void CKelvoNTView::showEvent(QShowEvent* event) {
    Invalidate();
    QWidget::showEvent(event);
}

void CKelvoNTView::hideEvent(QHideEvent* event) {
    // A hidden screen keeps no picture; it is drawn again when shown.
    m_picture = QImage();
    m_bPictureValid = false;
    DropPendingBands();
    QWidget::hideEvent(event);
}

void CKelvoNTView::resizeEvent(QResizeEvent* event) {
    Invalidate();
    QWidget::resizeEvent(event);
}

void CKelvoNTView::UpdateKeyArea(const CRtFunction* key) {
    if (key == nullptr) {
        return;
    }
    for (const auto& own : m_document.Keys()) {
        if (own.get() == key) {
            update(CKelvoNTDoc::KeyView(*key)->GetRect());
            return;
        }
    }
}

void CKelvoNTView::RouteAction(CRtFunction* key, int action, QPoint point) {
    if (m_pInput == nullptr) {
        return;
    }
    // The keys draw what the action changes on the picture, each drawing at
    // once and on its own: the handlers' own work (hiding or changing this
    // screen, a modal dialog that repaints it) runs with no painter on the
    // picture. A hidden view only takes the keys' states.
    if (isVisible()) {
        EnsurePicture();
    }
    const CRtFunction* modal = m_pInput->ModalKey();
    const QPointer<CKelvoNTView> alive(this);
    CKeyActionCanvas dc(*this);
    SelectScreenPalette(dc);
    m_pInput->OnKeyAction(key, action, dc, point);
    if (alive.isNull()) {
        return;  // the action closed this screen
    }
    UpdateKeyArea(key);
    UpdateKeyArea(modal);
    UpdateKeyArea(m_pInput->ModalKey());
}

void CKelvoNTView::mousePressEvent(QMouseEvent* event) {
    OnButton(*event, true);
}

void CKelvoNTView::mouseReleaseEvent(QMouseEvent* event) {
    OnButton(*event, false);
}

void CKelvoNTView::OnButton(const QMouseEvent& event, bool down) {
    if (m_pHost != nullptr) {
        m_pHost->ResetScreenSaver();
    }
    const QPoint point = event.position().toPoint();
    if (event.button() == Qt::LeftButton) {
        if (down) {
            OnLButtonDown(point);
        } else {
            OnLButtonUp(point);
        }
    } else if (event.button() == Qt::RightButton) {
        OnRightButton(point, down);
    }
}

void CKelvoNTView::mouseMoveEvent(QMouseEvent* event) {
    if (m_pHost != nullptr) {
        m_pHost->ResetScreenSaver();
    }
    OnMouseMove(event->position().toPoint(), (event->modifiers() & Qt::ControlModifier) != 0);
}

void CKelvoNTView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_pInput != nullptr && HitTest(point) == nullptr) {
        if (m_pHost != nullptr) {
            m_pHost->ResetScreenSaver();
        }
        if (m_pInput->OnDoubleClickOutside()) {
            m_pPressedKey = nullptr;
            return;
        }
    }
    // The second click of a double click presses like the first.
    mousePressEvent(event);
}

void CKelvoNTView::OnLButtonDown(QPoint point) {
    m_pPressedKey = HitTest(point);
    if (m_pPressedKey == nullptr) {
        if (m_pHost != nullptr) {
            m_pHost->SetMessageText(m_document.GetName());
        }
        return;
    }
    RouteAction(m_pPressedKey, CScreenKeyInput::ActionPress, point);
}

void CKelvoNTView::OnLButtonUp(QPoint point) {
    // The pressed key is forgotten before the release is handed on, so a
    // handler that closes this screen meanwhile leaves nothing behind.
    CRtFunction* key = m_pPressedKey;
    m_pPressedKey = nullptr;
    RouteAction(key, CScreenKeyInput::ActionRelease, point);
}

void CKelvoNTView::OnMouseMove(QPoint point, bool ctrlHeld) {
    if (m_pInput == nullptr) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    setCursor(m_pInput->CursorAt(HitTest(point)));
    if (m_pPressedKey == nullptr) {
        return;
    }
    CScreenKey* view = CKelvoNTDoc::KeyView(*m_pPressedKey);
    switch (view->BehaviourKind()) {
        case CScreenKey::KindSlider:
            RouteAction(m_pPressedKey, CScreenKeyInput::ActionMove, point);
            break;
        case CScreenKey::KindMomentary:
            // A momentary key lets go when the pointer leaves it, unless Ctrl
            // is held.
            if (!ctrlHeld && view->HitTest(point.x(), point.y()) == 0) {
                OnLButtonUp(point);
            }
            break;
        default:
            break;
    }
}

void CKelvoNTView::OnRightButton(QPoint point, bool down) {
    switch (RightMouseMode()) {
        case RightMousePtt:
            if (CNotificationHost* sink = TheNotificationHost()) {
                sink->PostNotification(kPushToTalkDetected, down ? 1 : 0);
            }
            break;
        case RightMouseSelect: {
            CRtFunction* key = HitTest(point);
            if (down) {
                m_pPressedKey = key;
            }
            if (key != nullptr && m_pInput != nullptr) {
                m_pInput->OnRightButton(key, down);
            }
            break;
        }
        default:
            break;
    }
}

int CKelvoNTView::RightMouseMode() const {
    return m_rightMouseMode ? m_rightMouseMode() : RightMouseNone;
}
