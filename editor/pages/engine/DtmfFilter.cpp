/*
 * Finds an edit by its id among the parent's children, at any depth, and takes out of its text
 * what is not a DTMF character.
 */
#include "editor/pages/engine/DtmfFilter.h"

#include <QLineEdit>

void FilterDtmfDigits(QWidget* parent, int editId) {
    auto* edit = parent != nullptr ? parent->findChild<QLineEdit*>(QString::number(editId)) : nullptr;
    if (edit == nullptr) {
        return;
    }
    const QString text = edit->text().left(15);
    QString kept;
    int firstRemoved = -1;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool dtmf = (c >= u'0' && c <= u'9') || (c.toUpper() >= u'A' && c.toUpper() <= u'D') ||
                          c == u'*' || c == u'#';
        if (dtmf) {
            kept += c;
        } else if (firstRemoved < 0) {
            // For "12x34" this is 2: the text becomes "1234" with the caret after the 2. All
            // characters before that position were kept, so it is valid in the new text too.
            firstRemoved = i;
        }
    }
    if (firstRemoved >= 0) {
        edit->setText(kept);
        edit->setCursorPosition(firstRemoved);
    }
}
