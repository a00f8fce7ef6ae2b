#include "runtime/ui/screens/CKelvoNTView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "drawing/ColorRef.h"
#include "model/RuntimeServices.h"
#include "model/cards/CPicInfo.h"
#include "runtime/keys/core/OwnPositionCard.h"
#include "runtime/ui/screens/CChildFrame.h"
#include "runtime/ui/screens/CKelvoNTDoc.h"
#include "runtime/ui/screens/CScreenFrameHost.h"
#include "runtime/ui/screens/CScreenKeyInput.h"

namespace {

// The "Right Mouse" setting of the own position's PIC; none without one.
int OwnRightMouseMode() {
    const auto* pic = dynamic_cast<const CPicInfo*>(GetOwnPositionCard());
    return pic != nullptr ? pic->m_podInfo.m_nRightMouse : CKelvoNTView::RightMouseNone;
}

}  // namespace

CKelvoNTView::CKelvoNTView(CKelvoNTDoc& document, QWidget* parent)
    : QWidget(parent), m_document(document), m_rightMouseMode(OwnRightMouseMode) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_document.SetView(this);
}

CKelvoNTView::~CKelvoNTView() {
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
    update();
}

CPlainScreenKey* CKelvoNTView::HitTest(QPoint point) const {
    return m_document.KeyAt(point);
}

void CKelvoNTView::OnKeysDeleted() {
    m_pPressedKey = nullptr;
    update();
}

void CKelvoNTView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), ColorRefToQColor(m_document.Info().m_crBackground));
    // From the back to the front, so the key hit first is on top.
    const auto& keys = m_document.Keys();
    for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
        if ((*it)->IsVisible()) {
            (*it)->Paint(painter);
        }
    }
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
    if (m_pInput != nullptr) {
        m_pInput->OnKeyAction(m_pPressedKey, CScreenKeyInput::ActionPress, point);
    }
}

void CKelvoNTView::OnLButtonUp(QPoint point) {
    // The pressed key is forgotten before the release is handed on, so a
    // handler that closes this screen meanwhile leaves nothing behind.
    CPlainScreenKey* key = m_pPressedKey;
    m_pPressedKey = nullptr;
    if (m_pInput != nullptr) {
        m_pInput->OnKeyAction(key, CScreenKeyInput::ActionRelease, point);
    }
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
    switch (m_pPressedKey->BehaviourKind()) {
        case CPlainScreenKey::KindSlider:
            m_pInput->OnKeyAction(m_pPressedKey, CScreenKeyInput::ActionMove, point);
            break;
        case CPlainScreenKey::KindMomentary:
            // A momentary key lets go when the pointer leaves it, unless Ctrl
            // is held.
            if (!ctrlHeld && !m_pPressedKey->HitTest(point)) {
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
            if (CNotificationSink* sink = TheNotificationSink()) {
                sink->PostNotification(kPushToTalkDetected, down ? 1 : 0);
            }
            break;
        case RightMouseSelect: {
            CPlainScreenKey* key = HitTest(point);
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
