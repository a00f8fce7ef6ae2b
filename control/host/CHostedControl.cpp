/*
 * Wraps a created widget and its dispatch pointer, and guards each member call with the state of
 * the window. The widget may die first, through its parent, so it is held by a QPointer that then
 * turns null, and Put, Get and Invoke test it before they touch the dispatch pointer, which is not
 * owned here.
 */
#include "control/host/CHostedControl.h"

#include "control/CDispatch.h"

CHostedControl::CHostedControl(std::string classId, std::unique_ptr<QWidget> window, CDispatch* dispatch)
    : m_classId(std::move(classId)), m_window(window.release()), m_dispatch(dispatch) {
    // By the event's name: the host knows the control only through its
    // dispatch and event interfaces, never its class.
    if (m_window != nullptr && m_window->metaObject()->indexOfSignal("Click()") >= 0) {
        connect(m_window.data(), SIGNAL(Click()), this, SIGNAL(Click()));
    }
}

CHostedControl::~CHostedControl() {
    // If the parent already destroyed the window, the pointer is null and the delete does nothing.
    delete m_window.data();
}

HRESULT CHostedControl::Put(DISPID id, const CDispValue& value) {
    if (m_window == nullptr) {
        return E_FAIL;
    }
    return m_dispatch != nullptr ? m_dispatch->Put(id, value) : DISP_E_MEMBERNOTFOUND;
}

HRESULT CHostedControl::Get(DISPID id, CDispValue& value) const {
    if (m_window == nullptr) {
        return E_FAIL;
    }
    return m_dispatch != nullptr ? m_dispatch->Get(id, value) : DISP_E_MEMBERNOTFOUND;
}

HRESULT CHostedControl::Invoke(DISPID id, std::span<const CDispValue> args, CDispValue* result) {
    if (m_window == nullptr) {
        return E_FAIL;
    }
    return m_dispatch != nullptr ? m_dispatch->Invoke(id, args, result) : DISP_E_MEMBERNOTFOUND;
}
