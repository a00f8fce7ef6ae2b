/*
 * Checks two services of the dialog base class: painting a result box in the colour of its result,
 * and placing a dialog over its parent when it is first shown.
 */
#include "runtime/diag/dialogs/CDialogBase.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/runtime_ui/StatusBarTestUtil.h"

namespace {

// Sets the offsets in the constructor, ahead of the first show, which uses them to place the
// dialog.
class CResultDialog : public CDialogBase {
public:
    CResultDialog(QWidget* parent, int x, int y) : CDialogBase(150, parent) {
        m_xOffset = x;
        m_yOffset = y;
        setFixedSize(120, 60);
    }
};

TEST(CDialogBaseTest, PaintsEachResultColourOverTheWholeBoxAndOtherResultsLeaveItsOwnLook) {
    CResultDialog dialog(nullptr, 20, 20);
    auto* box = new QLabel(&dialog);
    box->setGeometry(10, 10, 40, 20);
    dialog.show();
    const QColor own = PixelAt(dialog, box->pos() + QPoint(20, 10));

    struct SCase {
        int result;
        QColor colour;
    };
    // Result 1 comes again after 4, and -1 after that, so colours are shown to work both ways:
    // applied over the box's own look and taken off again.
    const SCase cases[] = {{0, QColor(0x00, 0xFF, 0x00)},
                           {1, QColor(0xFF, 0x00, 0x00)},
                           {2, QColor(0xC0, 0xC0, 0xC0)},
                           {3, QColor(0xFF, 0xFF, 0x00)},
                           {4, own},
                           {1, QColor(0xFF, 0x00, 0x00)},
                           {-1, own}};
    for (const SCase& c : cases) {
        CDialogBase::PaintResultBox(*box, c.result);
        // The box is 40 by 20 pixels, so (39, 19) is its last pixel.
        for (QPoint corner : {QPoint(0, 0), QPoint(39, 19), QPoint(20, 10)}) {
            EXPECT_EQ(Rgb(PixelAt(dialog, box->pos() + corner)), Rgb(c.colour)) << "result " << c.result;
        }
    }
}

TEST(CDialogBaseTest, ShowsCentredOverItsParentMovedByItsOffsets) {
    QWidget parent;
    parent.setGeometry(100, 80, 600, 400);
    parent.show();
    for (QPoint offset : {QPoint(20, 20), QPoint(0, 0)}) {
        CResultDialog dialog(&parent, offset.x(), offset.y());
        EXPECT_EQ(dialog.objectName(), QStringLiteral("150"));
        dialog.show();
        const QPoint shift = dialog.frameGeometry().center() - parent.frameGeometry().center();
        // Centres are whole pixels, so rounding may put the dialog one pixel off.
        EXPECT_LE((shift - offset).manhattanLength(), 1) << shift.x() << "," << shift.y();
        // Showing again keeps where the operator left it.
        dialog.hide();
        dialog.move(5, 5);
        dialog.show();
        EXPECT_EQ(dialog.pos(), QPoint(5, 5));
    }
}

}  // namespace
