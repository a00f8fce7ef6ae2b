/*
 * Wraps one hosted control as the design view's picture of a key. The host makes the control from
 * a ProgID, and the wrapper then sets its properties through Put and its size through Invoke.
 * Refresh hands over to PushKeyToControl, which calls back into the setters here. The wrapper owns
 * the hosted control but only points at the key, so the key must outlive it.
 */
#include "editor/shell/design/CLumox12.h"

#include <array>

#include <QWidget>

#include "control/host/CControlHost.h"
#include "control/host/CHostedControl.h"
#include "editor/shell/design/KeyOperations.h"
#include "model/keys/CKelvoKey.h"

std::unique_ptr<CLumox12> CLumox12::Create(CControlHost& host, std::string_view progId, CKelvoKey& key,
                                           const QRect& rect, QWidget* parent, int id, HRESULT* result) {
    std::unique_ptr<CHostedControl> control = host.Create(progId, parent, rect, id, result);
    // A control without a window cannot be shown, so it counts as a failure too and is destroyed
    // on return.
    if (control == nullptr || control->Window() == nullptr) {
        return nullptr;
    }
    // The design view takes every mouse event; the control only shows the key.
    control->Window()->setAttribute(Qt::WA_TransparentForMouseEvents);
    return std::unique_ptr<CLumox12>(new CLumox12(std::move(control), key));
}

CLumox12::CLumox12(std::unique_ptr<CHostedControl> control, CKelvoKey& key)
    : m_control(std::move(control)), m_key(&key) {}

CLumox12::~CLumox12() = default;

QWidget* CLumox12::Window() const {
    return m_control->Window();
}

void CLumox12::MoveWindow(const QRect& rect) const {
    if (QWidget* window = Window()) {
        window->setGeometry(rect);
    }
}

void CLumox12::Show() const {
    if (QWidget* window = Window()) {
        window->show();
    }
}

void CLumox12::SetEnabled(bool enabled) const {
    m_control->Put(DISPID_ENABLED, enabled);
}

void CLumox12::SetSize(int32_t cx, int32_t cy) const {
    const std::array<CDispValue, 2> args{cx, cy};
    m_control->Invoke(kSetSize, args, nullptr);
}

void CLumox12::Refresh(const CKelvoKey& key) {
    // The key owns this control and hands itself; its values go through
    // their defaults, which are stored back into it.
    if (&key == m_key) {
        // Goes through m_key because the push may write defaults into the key, which the const
        // parameter forbids.
        PushKeyToControl(*m_key, this);
    }
}

void CLumox12::PutShort(DISPID id, int16_t v) const {
    m_control->Put(id, v);
}

void CLumox12::PutLong(DISPID id, uint32_t v) const {
    // The cast keeps the bit pattern, so 0xFFFFFFFF is sent as -1.
    m_control->Put(id, static_cast<int32_t>(v));
}

void CLumox12::PutText(DISPID id, const std::string& s) const {
    m_control->Put(id, s);
}

void CLumox12::SetBandColors(uint32_t back, uint32_t text) const {
    // The band ids have gaps (1, 2, 3, 13), so they are listed instead of counted.
    for (const DISPID id : {kBackColor2, kBackColor3, kBackColor4, kBackColor5}) {
        PutLong(id, back);
    }
    for (const DISPID id : {kTextColor2, kTextColor3, kTextColor4, kTextColor5}) {
        PutLong(id, text);
    }
}
