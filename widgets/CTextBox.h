#pragma once

#include <QPlainTextEdit>

class QMimeData;

// The multi-line text box of both programs: every multi-line box they show
// is one of these, so that no road a paste takes can end the program.
//
// Qt 6.4's text control takes the first of a source's formats without
// looking whether there is one. On X11 a clipboard that no program owns
// (the one that copied has ended, and no clipboard manager keeps what it
// copied) is data without any format, and a paste of it reads through a
// null pointer. The Paste key, the middle click, the context menu's Paste
// (whose state was taken when the menu opened, perhaps before the owner
// went) and a drop all insert through insertFromMimeData, so the box
// refuses a source without formats there, in one place, whatever the road.
// Such a paste would insert nothing anyway; a source with data goes in
// unchanged.
class CTextBox : public QPlainTextEdit {
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};
