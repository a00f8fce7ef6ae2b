// A card placed in the card cage dialog and saved reaches a position: the
// position started on the saved root polls the new card, which answers and
// comes on line.
#include <gtest/gtest.h>

#include <string>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

#include "editor/pages/cards/SystemMapSave.h"
#include "editor/shell/cage/CCardCageDialog.h"
#include "editor/shell/cage/CCardCageListBox.h"
#include "model/cards/CCardDef.h"
#include "model/sysmap/CQelMap.h"
#include "platform/CMessageBox.h"
#include "tests/rack/integration/CRackSession.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/ScriptedMessageBoxes.h"

namespace {

constexpr const char* kOwnPic = "0:2";

void Leave(QWidget* control) {
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(control, &event);
}

// Places a TRC named `name` in the root's system map through the card cage
// dialog (cage and slot counted from 0) and saves the map as the editor does.
void PlaceTrcInTheEditor(const std::filesystem::path& root, int cage, int slot, const char* name) {
    const CRootFolderGuard guard(root);
    const CMessageBox::Scope boxes(MakeScriptedMessageBoxHost());
    CQelMap map;
    ASSERT_TRUE(map.Load(CQelMap::SystemMapPath()));
    CQelMap working;
    working.CopyFrom(map);
    CCardCageDialog dialog(working, CCardCageServices{}, nullptr);
    CCardCageListBox& list = *dialog.List();
    int row = -1;
    for (int i = 0; i < list.count(); ++i) {
        const CCardDef& card = *list.Item(i)->m_pCard;
        if (card.m_card.m_wCage == cage && card.m_card.m_wSlot == slot) {
            row = i;
        }
    }
    ASSERT_GE(row, 0);
    list.setCurrentRow(row);
    auto* type = dialog.findChild<QComboBox*>(QStringLiteral("355"));
    type->setCurrentIndex(type->findText(QStringLiteral("TRC")));
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("559"));
    edit->setText(QString::fromLatin1(name));
    Leave(edit);
    dialog.findChild<QPushButton*>(QStringLiteral("565"))->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    map.CopyFrom(working);
    ASSERT_TRUE(SaveSystemMapTelling(map));
}

TEST(RackEditor, ATrcPlacedInTheCardCageDialogComesOnLine) {
    CRackSession session({{"POS 1", kCardTypePic, 0, 2}}, "POS 1");
    ASSERT_TRUE(session.Ready()) << session.Error();
    PlaceTrcInTheEditor(session.Root(), 0, 5, "NEWTRC");
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(session.StartRack({kOwnPic})) << session.Describe();
    CChildProcess& probe = session.StartProbe(0);
    ASSERT_TRUE(WaitForProbeLine(probe, "notify 1041 0")) << session.Describe();
    // Polled at cage 0 slot 5 (card index 5), it answers and comes on line.
    for (const char* bytes : {"00 05 00 02 8E 00 00", "00 05 00 02 82 10 00"}) {
        EXPECT_TRUE(session.Sent(kOwnPic, bytes)) << bytes << "\n" << session.Describe();
    }
    // It neither timed out nor failed its configuration there.
    const CProbeLines lines(probe);
    for (const int code : {124, 125, 126, 127}) {
        const std::string line = "error raise " + std::to_string(code) + " 0x0005";
        EXPECT_FALSE(lines.Has(line)) << line << "\n" << session.Describe();
    }
}

}  // namespace
