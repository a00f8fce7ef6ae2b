#pragma once

class QWidget;

// Keeps only DTMF characters (0-9, A-D in any case, * and #) in an edit of
// the parent; when something was taken out, the caret goes where the first
// removed character stood.
void FilterDtmfDigits(QWidget* parent, int editId);
