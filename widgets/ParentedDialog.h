#pragma once

#include <memory>
#include <utility>

#include <QPointer>

// Holds a dialog that has a parent while it runs modally. Should the parent
// be deleted meanwhile (a window closed by a notification, the program going
// down), Qt deletes the dialog with it; the holder then lets go instead of
// deleting it a second time, and Get() answers null.
template <class TDialog>
class CParentedDialog {
public:
    template <class... TArgs>
    explicit CParentedDialog(TArgs&&... args)
        : m_dialog(std::make_unique<TDialog>(std::forward<TArgs>(args)...)), m_alive(m_dialog.get()) {}
    CParentedDialog(const CParentedDialog&) = delete;
    CParentedDialog& operator=(const CParentedDialog&) = delete;
    ~CParentedDialog() {
        if (m_alive.isNull()) {
            static_cast<void>(m_dialog.release());
        }
    }

    // The dialog; null once its parent took it away.
    TDialog* Get() const { return m_alive.data(); }
    // Runs the dialog; a dialog deleted while it ran answers 0 (rejected).
    int Exec() { return m_alive.isNull() ? 0 : m_dialog->exec(); }

private:
    std::unique_ptr<TDialog> m_dialog;
    QPointer<TDialog> m_alive;
};
