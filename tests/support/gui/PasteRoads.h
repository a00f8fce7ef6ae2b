#pragma once

// The roads a paste takes into a multi-line text box on X11, and the X11
// clipboard's state, for the tests that paste into the programs' boxes on
// an X server of their own (tests/widgets_paste). The suites that include
// it define VEXL_CLIPBOARD_OWNER, the program that holds a text on the
// clipboard (tests/support/gui/ClipboardOwner.cpp).

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QTest>

#include "tests/support/CChildProcess.h"

// One way to paste, and the clipboard it reads: the Paste key in its three
// forms and the middle click, which pastes the selection.
struct SPasteRoad {
    const char* name;
    QClipboard::Mode mode;
    std::function<void(QAbstractScrollArea& box)> paste;
};

inline const std::vector<SPasteRoad>& PasteRoads() {
    static const std::vector<SPasteRoad> roads{
        {"Ctrl+V", QClipboard::Clipboard,
         [](QAbstractScrollArea& box) { QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", QClipboard::Clipboard,
         [](QAbstractScrollArea& box) { QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"Ctrl+Shift+Insert", QClipboard::Selection,
         [](QAbstractScrollArea& box) {
             QTest::keyClick(&box, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
         }},
        // Below the last line, so the text goes at its end.
        {"middle click", QClipboard::Selection,
         [](QAbstractScrollArea& box) {
             QWidget* viewport = box.viewport();
             QTest::mouseClick(viewport, Qt::MiddleButton, {},
                               QPoint(viewport->width() - 2, viewport->height() - 2));
         }},
    };
    return roads;
}

// Pastes into the box by `road`, both named first on the output, so that a
// paste that ends the process is named where the process ended.
inline void PasteBy(const SPasteRoad& road, QAbstractScrollArea& box) {
    std::printf("pasting by %s into %s\n", road.name, qPrintable(box.objectName()));
    std::fflush(stdout);
    road.paste(box);
}

// Whether the clipboard (or the selection) holds data in any format.
inline bool ClipboardHasData(QClipboard::Mode mode) {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    return data != nullptr && !data->formats().isEmpty();
}

// Leaves the clipboard and the selection to no program, as a desktop
// without a clipboard manager has them once the program that copied ends.
inline void EmptyClipboards() {
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    QGuiApplication::clipboard()->clear(QClipboard::Selection);
}

// Right-clicks the box as the user does: its context menu, open, and the
// menu's Paste; a failure and nulls when there is no menu or no Paste.
struct SContextMenu {
    QPointer<QMenu> menu;
    QAction* paste = nullptr;
};
inline SContextMenu OpenContextMenu(QAbstractScrollArea& box) {
    const QPoint at(5, 5);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, box.viewport()->mapToGlobal(at));
    QApplication::sendEvent(box.viewport(), &click);
    SContextMenu opened{qobject_cast<QMenu*>(QApplication::activePopupWidget())};
    if (opened.menu.isNull()) {
        ADD_FAILURE() << "no context menu";
        return opened;
    }
    for (QAction* action : opened.menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            opened.paste = action;
        }
    }
    EXPECT_NE(opened.paste, nullptr) << "no Paste in the context menu";
    return opened;
}

// Whether the box's context menu offers Paste enabled; the menu is closed
// again.
inline bool ContextMenuOffersPaste(QAbstractScrollArea& box) {
    const SContextMenu opened = OpenContextMenu(box);
    const bool offered = opened.paste != nullptr && opened.paste->isEnabled();
    if (!opened.menu.isNull()) {
        opened.menu->close();
    }
    return offered;
}

// Another program holding `text` on the clipboard, as the program a user
// copied from does, until it ends (at the latest with this object).
class CClipboardOwner {
public:
    explicit CClipboardOwner(const char* text)
        : m_text(QString::fromLatin1(text)), m_program(VEXL_CLIPBOARD_OWNER, {text}) {}

    // True once this process reads the text from the clipboard. (A request
    // made before this process has heard that the owner changed is refused
    // by the owner, as too early: a read now and then, as a user's, is
    // answered once the news has come.)
    bool Owns() {
        using namespace std::chrono_literals;
        return m_program.WaitForLine("owning the clipboard", 60s) &&
               QTest::qWaitFor([this] { return QGuiApplication::clipboard()->text() == m_text; }, 30000);
    }

    // Ends the program as a user closes it; true once this process sees an
    // empty clipboard.
    bool End() {
        using namespace std::chrono_literals;
        m_program.Signal(SIGKILL);
        return m_program.WaitForExit(60s).has_value() &&
               QTest::qWaitFor([] { return !ClipboardHasData(QClipboard::Clipboard); }, 30000);
    }

    std::vector<std::string> Lines() const { return m_program.Lines(); }

private:
    QString m_text;
    CChildProcess m_program;
};

// Pastes into the box by its context menu, as the user does: with another
// program holding `text` on the clipboard, a right click opens the menu,
// which offers Paste; with `ownerEnds` that program then ends while the
// menu is open; then a click on Paste.
inline void PasteByContextMenu(QAbstractScrollArea& box, const char* text, bool ownerEnds) {
    CClipboardOwner owner(text);
    ASSERT_TRUE(owner.Owns()) << JoinedLines(owner.Lines());
    const SContextMenu opened = OpenContextMenu(box);
    ASSERT_TRUE(!opened.menu.isNull() && opened.paste != nullptr);
    EXPECT_TRUE(opened.paste->isEnabled()) << "Paste is not offered while the clipboard holds text";
    if (ownerEnds) {
        ASSERT_TRUE(owner.End()) << "the clipboard still holds data once its owner has ended";
    }
    std::printf("pasting by the context menu into %s\n", qPrintable(box.objectName()));
    std::fflush(stdout);
    QTest::mouseClick(opened.menu, Qt::LeftButton, {}, opened.menu->actionGeometry(opened.paste).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened.menu.isNull() || !opened.menu->isVisible(); }, 5000))
        << "the menu stays open";
}
