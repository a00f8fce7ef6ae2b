#pragma once

#include "editor/shell/preview/CTextCell.h"
#include "widgets/CPictureButton.h"

// A picture button bound to one text cell (rectangle in its parent's
// coordinates): its bitmap, or plain 0xC0C0C0 when it does not show its
// picture, then the cell.
class CCellButton : public CPictureButton {
public:
    CCellButton(QWidget* parent, const CTextCell* cell, bool showPicture)
        : CPictureButton(parent), m_pCell(cell), m_bShowPicture(showPicture) {}

    const CTextCell* m_pCell;
    bool m_bShowPicture;

protected:
    void paintEvent(QPaintEvent* event) override;
};
