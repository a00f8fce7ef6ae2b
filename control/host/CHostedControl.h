#pragma once

#include <memory>
#include <span>
#include <string>

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "control/DispatchTypes.h"

class CDispatch;

// A control a host created: its window and its members by dispatch id, and
// its Click event as a signal. The host object owns the window: destroying
// it destroys the window, unless the window's parent destroyed it before.
class CHostedControl : public QObject {
    Q_OBJECT

public:
    CHostedControl(std::string classId, std::unique_ptr<QWidget> window, CDispatch* dispatch);
    ~CHostedControl() override;
    CHostedControl(const CHostedControl&) = delete;
    CHostedControl& operator=(const CHostedControl&) = delete;

    const std::string& ClassId() const { return m_classId; }
    // The control's window; null once its parent destroyed it.
    QWidget* Window() const { return m_window.data(); }

    // The control's dispatch interface (CDispatch); E_FAIL once the window
    // is gone, DISP_E_MEMBERNOTFOUND for an object without one.
    HRESULT Put(DISPID id, const CDispValue& value);
    HRESULT Get(DISPID id, CDispValue& value) const;
    HRESULT Invoke(DISPID id, std::span<const CDispValue> args, CDispValue* result);

Q_SIGNALS:
    // The control's stock Click event.
    void Click();

private:
    std::string m_classId;
    QPointer<QWidget> m_window;
    CDispatch* m_dispatch;
};
