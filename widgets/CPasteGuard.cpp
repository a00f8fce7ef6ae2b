#include "widgets/CPasteGuard.h"

#include <optional>

#include <QAbstractScrollArea>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Whether `object` is a multi-line box the user can type into, or the
// viewport of one (where its mouse events go).
bool IsEditableTextBoxOrViewport(QObject* object) {
    if (!object->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
        area != nullptr && area->viewport() == widget) {
        widget = area;
    }
    if (const auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        return !plain->isReadOnly();
    }
    if (const auto* rich = qobject_cast<QTextEdit*>(widget)) {
        return !rich->isReadOnly();
    }
    return false;
}

// Whether the clipboard (or the selection) holds data in any format.
bool PasteGuardClipboardHasData(QClipboard::Mode mode) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    return data != nullptr && !data->formats().isEmpty();
}

// The clipboard a key press pastes from, as the text control chooses it:
// Ctrl+Shift+Insert takes the selection where there is one.
QClipboard::Mode PasteGuardKeyMode(const QKeyEvent& key) {
    if (key.key() == Qt::Key_Insert && key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
        QGuiApplication::clipboard()->supportsSelection()) {
        return QClipboard::Selection;
    }
    return QClipboard::Clipboard;
}

}  // namespace

CPasteGuard::CPasteGuard(QCoreApplication& application) {
    application.installEventFilter(this);
}

bool CPasteGuard::eventFilter(QObject* watched, QEvent* event) {
    std::optional<QClipboard::Mode> pastes;
    if (event->type() == QEvent::KeyPress) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.matches(QKeySequence::Paste)) {
            pastes = PasteGuardKeyMode(key);
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        // Where there is a selection, a middle click pastes it.
        if (static_cast<const QMouseEvent&>(*event).button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection()) {
            pastes = QClipboard::Selection;
        }
    }
    if (!pastes || !IsEditableTextBoxOrViewport(watched) || PasteGuardClipboardHasData(*pastes)) {
        return QObject::eventFilter(watched, event);
    }
    event->accept();
    return true;
}
