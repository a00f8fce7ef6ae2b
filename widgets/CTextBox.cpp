/*
 * Refuses a paste or drop source that is null or has no formats before QPlainTextEdit inserts it,
 * and hands on the rest unchanged.
 */
#include "widgets/CTextBox.h"

#include <QMimeData>

namespace {

bool HoldsData(const QMimeData* source) {
    return source != nullptr && !source->formats().isEmpty();
}

}  // namespace

bool CTextBox::canInsertFromMimeData(const QMimeData* source) const {
    return HoldsData(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void CTextBox::insertFromMimeData(const QMimeData* source) {
    if (HoldsData(source)) {
        QPlainTextEdit::insertFromMimeData(source);
    }
}
