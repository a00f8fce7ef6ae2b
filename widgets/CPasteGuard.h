#pragma once

#include <QObject>

class QCoreApplication;

// Keeps a paste away from a multi-line text box (QPlainTextEdit, QTextEdit)
// while the clipboard it would read holds nothing. Qt 6.4's text control
// takes the first of the clipboard's formats without looking whether there
// is one, and on X11 an empty clipboard (no program owns it: the one that
// copied has ended, and no clipboard manager keeps what it copied) is data
// without any format, so such a paste reads through a null pointer and ends
// the program. It would insert nothing, so the guard swallows it on each
// road a paste takes into an editable box: the Paste key (Ctrl+V,
// Shift+Insert, and Ctrl+Shift+Insert for the selection) and the middle
// click that pastes the selection. The key's shortcut override still
// reaches the box, which claims it, so the key goes nowhere else either.
// A paste from a clipboard that holds data goes through unchanged, and so
// does anything into a read-only box. The box's context menu needs nothing:
// it greys its Paste out while the clipboard holds no text. Single-line
// boxes (QLineEdit) read an empty clipboard safely.
//
// Each program makes one beside its QApplication, which it watches whole
// (every window, every dialog) until it goes.
class CPasteGuard : public QObject {
public:
    explicit CPasteGuard(QCoreApplication& application);

    bool eventFilter(QObject* watched, QEvent* event) override;
};
