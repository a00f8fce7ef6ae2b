#pragma once

#include "editor/shell/preview/CTextCell.h"
#include "widgets/CPictureButton.h"

// A bitmap button with an up and a down face drawn over its picture, the
// down face while it is pushed.
class CFaceButton : public CPictureButton {
public:
    using CPictureButton::CPictureButton;

    CTextCell m_upFace;
    CTextCell m_downFace;

protected:
    void paintEvent(QPaintEvent* event) override;
};
