#pragma once

// The roads a paste takes into a multi-line text box on X11, and the X11
// clipboard's state, for the tests that paste into the programs' boxes on
// an X server of their own (tests/widgets_paste).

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
#include <QTest>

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

// Right-clicks the box as the user does and tells whether its context menu
// offers Paste enabled; the menu is closed again.
inline bool ContextMenuOffersPaste(QAbstractScrollArea& box) {
    const QPoint at(5, 5);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, box.viewport()->mapToGlobal(at));
    QApplication::sendEvent(box.viewport(), &click);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) {
        ADD_FAILURE() << "no context menu";
        return false;
    }
    bool offered = false;
    bool found = false;
    for (const QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            found = true;
            offered = action->isEnabled();
        }
    }
    EXPECT_TRUE(found) << "no Paste in the context menu";
    menu->close();
    return offered;
}
