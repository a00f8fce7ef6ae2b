// A card placed in the card cage dialog and saved reaches a position: the
// position started on the saved root polls the new card, which answers and
// comes on line.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

#include "editor/pages/cards/CTrTelSetupSheet.h"
#include "editor/pages/cards/CTrcSetupSheet.h"
#include "editor/pages/cards/SystemMapSave.h"
#include "editor/shell/cage/CCardCageDialog.h"
#include "editor/shell/cage/CCardCageListBox.h"
#include "model/cards/CCardDef.h"
#include "model/sysmap/CQelMap.h"
#include "platform/CMessageBox.h"
#include "tests/rack/editor/SheetOnRoot.h"
#include "tests/rack/integration/CRackSession.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/ScriptedMessageBoxes.h"

namespace {

constexpr const char* kOwnPic = "0:2";

void Leave(QWidget* control) {
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(control, &event);
}

// Places a card of a type (its text in the type list) named `name` in the
// root's system map through the card cage dialog (cage and slot counted from
// 0) and saves the map as the editor does.
void PlaceCardInTheEditor(const std::filesystem::path& root, int cage, int slot, const char* type,
                          const char* name) {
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
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("355"));
    types->setCurrentIndex(types->findText(QString::fromLatin1(type)));
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("559"));
    edit->setText(QString::fromLatin1(name));
    Leave(edit);
    dialog.findChild<QPushButton*>(QStringLiteral("565"))->click();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    map.CopyFrom(working);
    ASSERT_TRUE(SaveSystemMapTelling(map));
}

// The bytes of the first packet of opcode 0x89 with the sub-type that the
// position at `pic` sent to the card at index 5; empty when it sent none.
std::vector<int> SetupPacketToSlot5(const CRackSession& session, const std::string& pic, int subType) {
    const std::string start = pic + " -> 00 05 00 02 89 ";
    for (const std::string& line : session.Transcript()) {
        if (line.rfind(start, 0) != 0) {
            continue;
        }
        std::istringstream bytes(line.substr(pic.size() + 4));
        std::vector<int> packet;
        unsigned value = 0;
        while (bytes >> std::hex >> value) {
            packet.push_back(static_cast<int>(value));
        }
        if (packet.size() > 7 && packet[5] >> 3 == subType) {
            return packet;
        }
    }
    return {};
}

// The TRC's call light delay in its configuration block (sub-type 0), counted
// from the packet's start.
constexpr size_t kCallLightDelayByte = 7 + 22;
int CallLightDelaySent(const CRackSession& session, const std::string& pic) {
    const std::vector<int> packet = SetupPacketToSlot5(session, pic, 0);
    return packet.size() > kCallLightDelayByte ? packet[kCallLightDelayByte] : -1;
}

TEST(RackEditor, ATrcPlacedInTheCardCageDialogComesOnLine) {
    CRackSession session({{"POS 1", kCardTypePic, 0, 2}}, "POS 1");
    ASSERT_TRUE(session.Ready()) << session.Error();
    PlaceCardInTheEditor(session.Root(), 0, 5, "TRC", "NEWTRC");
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
    // A new TRC's call light delay is 3 seconds.
    EXPECT_EQ(CallLightDelaySent(session, kOwnPic), 3) << session.Describe();
}

TEST(RackEditor, TheTrcSheetsCallLightDelayReachesTheCard) {
    CRackSession session({{"POS 1", kCardTypePic, 0, 2}}, "POS 1");
    ASSERT_TRUE(session.Ready()) << session.Error();
    PlaceCardInTheEditor(session.Root(), 0, 5, "TRC", "NEWTRC");
    ASSERT_FALSE(HasFatalFailure());
    // Call Light Delay on the Miscellaneous page.
    SetInTheSheet<CTrcSetupSheet>(session.Root(), "NEWTRC", 3, 298, "7");
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(session.StartRack({kOwnPic})) << session.Describe();
    CChildProcess& probe = session.StartProbe(0);
    ASSERT_TRUE(WaitForProbeLine(probe, "notify 1041 0")) << session.Describe();
    ASSERT_TRUE(session.SentStarting(kOwnPic, "00 05 00 02 89 ")) << session.Describe();
    EXPECT_EQ(CallLightDelaySent(session, kOwnPic), 7) << session.Describe();
}

// A TR-TEL's Digit Duration from its sheet reaches the card in bytes 23-24 of
// its setup packet (sub-type 5): 200 ms where a new card has 150.
TEST(RackEditor, TheTrTelSheetsDigitDurationReachesTheCard) {
    for (const char* duration : {"", "200"}) {
        SCOPED_TRACE(duration);
        CRackSession session({{"POS 1", kCardTypePic, 0, 2}}, "POS 1");
        ASSERT_TRUE(session.Ready()) << session.Error();
        PlaceCardInTheEditor(session.Root(), 0, 5, "TR-TEL", "NEWTEL");
        ASSERT_FALSE(HasFatalFailure());
        if (duration[0] != '\0') {
            // Digit Duration on the Dialing Properties page.
            SetInTheSheet<CTrTelSetupSheet>(session.Root(), "NEWTEL", 1, 756, duration,
                                            QStringLiteral("TR-TEL Setup"));
            ASSERT_FALSE(HasFatalFailure());
        }
        ASSERT_TRUE(session.StartRack({kOwnPic})) << session.Describe();
        CChildProcess& probe = session.StartProbe(0);
        ASSERT_TRUE(WaitForProbeLine(probe, "notify 1041 0")) << session.Describe();
        ASSERT_TRUE(session.SentStarting(kOwnPic, "00 05 00 02 89 ")) << session.Describe();
        const std::vector<int> packet = SetupPacketToSlot5(session, kOwnPic, 5);
        ASSERT_GT(packet.size(), 24U) << session.Describe();
        EXPECT_EQ(packet[23], 0x00);
        EXPECT_EQ(packet[24], duration[0] != '\0' ? 0xC8 : 0x96);
    }
}

}  // namespace
