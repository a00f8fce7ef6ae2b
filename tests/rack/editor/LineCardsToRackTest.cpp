// The QPL and QTI sheets' line settings reach the cards: a position started
// on the saved root sends them in each card's setup packet (QPL opcode 0x9C,
// QTI 0x9E), and a paired QPL's partner gets the same.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "editor/pages/cards/CQplSetupSheet.h"
#include "editor/pages/cards/CQtiSetupSheet.h"
#include "model/sysmap/CQelMap.h"
#include "platform/CMessageBox.h"
#include "tests/rack/editor/SheetOnRoot.h"
#include "tests/rack/integration/CRackSession.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/ScriptedMessageBoxes.h"

namespace {

constexpr const char* kLinePic = "0:2";

// The bytes of the first packet of the opcode that the position at `pic`
// sent to the card at the card index; empty when it sent none.
std::vector<int> PacketTo(const CRackSession& session, const std::string& pic, int index, int opcode) {
    const std::string start = pic + " -> ";
    for (const std::string& line : session.Transcript()) {
        if (line.rfind(start, 0) != 0) {
            continue;
        }
        std::istringstream bytes(line.substr(start.size()));
        std::vector<int> packet;
        unsigned value = 0;
        while (bytes >> std::hex >> value) {
            packet.push_back(static_cast<int>(value));
        }
        if (packet.size() > 7 && packet[4] == opcode && ((packet[0] & 0x0F) << 8 | packet[1]) == index) {
            return packet;
        }
    }
    return {};
}

template <class W>
W* Find(QWidget* page, int id) {
    W* w = page->findChild<W*>(QString::number(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}

// Runs the sheet on a working copy of the root's map as the editor's menu
// command does; `edit` plays the user, OK saves the map.
template <class TSheet, class F>
void EditInTheSheet(const std::filesystem::path& root, const char* card, F edit) {
    const CRootFolderGuard guard(root);
    const CMessageBox::Scope boxes(MakeScriptedMessageBoxHost());
    CQelMap map;
    ASSERT_TRUE(map.Load(CQelMap::SystemMapPath()));
    CQelMap working;
    working.CopyFrom(map);
    TSheet sheet(nullptr, map, CCardSheetRequest{&working, card});
    sheet.show();
    ASSERT_EQ(sheet.CardName(), card);
    edit(sheet);
    sheet.OkButton()->click();
    ASSERT_FALSE(sheet.isVisible());
}

// QPL line 1: prefix "9", digit duration 100, "Ground Start"; alone and
// paired with a second QPL, which then gets the same.
TEST(RackEditor, TheQplSheetsLineSettingsReachTheCardAndItsPartner) {
    for (const bool paired : {false, true}) {
        SCOPED_TRACE(paired);
        CRackSession session(
            {{"POS 1", kCardTypePic, 0, 2}, {"QPLA", kCardTypeQpl, 1, 5}, {"QPLB", kCardTypeQpl, 1, 6}},
            "POS 1");
        ASSERT_TRUE(session.Ready()) << session.Error();
        EditInTheSheet<CQplSetupSheet>(session.Root(), "QPLA", [paired](CQplSetupSheet& sheet) {
            if (paired) {
                ASSERT_TRUE(sheet.SetActivePage(1));
                Find<QCheckBox>(sheet.GetPage(1), 374)->click();
                ASSERT_EQ(Find<QComboBox>(sheet.GetPage(1), 604)->currentText(), QStringLiteral("QPLB"));
            }
            ASSERT_TRUE(sheet.SetActivePage(2));
            QWidget* dialing = sheet.GetPage(2);
            Find<QLineEdit>(dialing, 755)->setText(QStringLiteral("9"));
            Find<QLineEdit>(dialing, 756)->setText(QStringLiteral("100"));
            ChooseInCombo(dialing, 776, "Ground Start");
        });
        ASSERT_FALSE(HasFatalFailure());

        ASSERT_TRUE(session.StartRack({kLinePic})) << session.Describe();
        CChildProcess& probe = session.StartProbe(0);
        ASSERT_TRUE(WaitForProbeLine(probe, "notify 1041 0")) << session.Describe();
        for (const int index : {0x15, 0x16}) {
            SCOPED_TRACE(index);
            const std::vector<int> packet = PacketTo(session, kLinePic, index, 0x9C);
            ASSERT_GT(packet.size(), 119U) << session.Describe();
            const bool edited = index == 0x15 || paired;
            EXPECT_EQ(packet[7], edited ? '9' : 0);
            EXPECT_EQ(packet[71], 0x00);
            EXPECT_EQ(packet[72], edited ? 0x64 : 0x96);
            EXPECT_EQ(packet[119], edited ? 1 : 0);
        }
    }
}

// QTI line 1: digit duration 100 and a long line.
TEST(RackEditor, TheQtiSheetsLineSettingsReachTheCard) {
    CRackSession session({{"POS 1", kCardTypePic, 0, 2}, {"QTI", kCardTypeQti, 1, 5}}, "POS 1");
    ASSERT_TRUE(session.Ready()) << session.Error();
    EditInTheSheet<CQtiSetupSheet>(session.Root(), "QTI", [](CQtiSetupSheet& sheet) {
        ASSERT_TRUE(sheet.SetActivePage(3));
        Find<QLineEdit>(sheet.GetPage(3), 756)->setText(QStringLiteral("100"));
        ASSERT_TRUE(sheet.SetActivePage(5));
        Find<QCheckBox>(sheet.GetPage(5), 808)->click();
    });
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(session.StartRack({kLinePic})) << session.Describe();
    CChildProcess& probe = session.StartProbe(0);
    ASSERT_TRUE(WaitForProbeLine(probe, "notify 1041 0")) << session.Describe();
    const std::vector<int> packet = PacketTo(session, kLinePic, 0x15, 0x9E);
    ASSERT_GT(packet.size(), 63U) << session.Describe();
    EXPECT_EQ(packet[7], 0x00);
    EXPECT_EQ(packet[8], 0x64);
    EXPECT_EQ(packet[63], 1);
}

}  // namespace
