// A Transmit key set up on its page with a DTMF burst keys its channel with
// those digits: the key's sheet, a screen file holding the key, and a
// position started on the rack pressing it.
#include <gtest/gtest.h>

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "editor/pages/function/CFunctionSheet.h"
#include "editor/pages/function/CPageServices.h"
#include "editor/pages/function/FunctionNames.h"
#include "editor/pages/function/FunctionPageFactory.h"
#include "model/functions/CTransmit.h"
#include "model/keys/CKelvoKey.h"
#include "model/screens/CScreenFile.h"
#include "model/sysmap/CQelMap.h"
#include "platform/CMessageBox.h"
#include "tests/rack/integration/CRackSession.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/ScriptedMessageBoxes.h"

namespace {

constexpr int kTransmitType = 59;

void ChooseOnTransmitPage(QWidget* page, int id, const char* text) {
    auto* combo = page->findChild<QComboBox*>(QString::number(id));
    ASSERT_NE(combo, nullptr) << id;
    const int index = combo->findText(QString::fromLatin1(text));
    ASSERT_GE(index, 0) << text;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// The Transmit key made on its page on the root's map: channel CH1, burst
// "DTMF" with the digits; written as the only key of a screen file.
void MakeTransmitScreen(const std::filesystem::path& root, const std::filesystem::path& screen) {
    const CRootFolderGuard guard(root);
    const CMessageBox::Scope boxes(MakeScriptedMessageBoxHost());
    CQelMap map;
    ASSERT_TRUE(map.Load(CQelMap::SystemMapPath()));
    CPageServices services;
    services.map = &map;
    auto key = std::make_unique<CKelvoKey>();
    key->m_wFunctionTypeId = kTransmitType;
    key->SetFunctionName(GetFunctionTypeName(kTransmitType));
    key->SetFunction(CreateFunction(kTransmitType));
    QTimer::singleShot(0, [] {
        auto* sheet = dynamic_cast<CFunctionSheet*>(QApplication::activeModalWidget());
        ASSERT_NE(sheet, nullptr);
        QWidget* page = sheet->GetActivePage();
        ChooseOnTransmitPage(page, 610, "CH1");
        ChooseOnTransmitPage(page, 8018, "DTMF");
        page->findChild<QLineEdit*>(QStringLiteral("8016"))->setText(QStringLiteral("12A#"));
        sheet->OkButton()->click();
    });
    ASSERT_EQ(CreateFunctionPages(kTransmitType, *key, services, nullptr), 1);
    const auto* transmit = dynamic_cast<const CTransmit*>(key->GetFunction());
    ASSERT_NE(transmit, nullptr);
    ASSERT_EQ(transmit->m_strBurstDigits, "12A#");
    CScreenFile file;
    file.AddKey(std::move(key));
    ASSERT_TRUE(file.SaveFile(screen));
}

// The bytes of the first key packet (opcode 1, sub-type 1) the position at
// `pic` sent to the card at index 5.
std::vector<int> KeyPacketToSlot5(const CRackSession& session, const std::string& pic) {
    const std::string start = pic + " -> 00 05 00 01 01 08 ";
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
        return packet;
    }
    return {};
}

TEST(RackEditor, ATransmitKeysDtmfBurstReachesItsChannel) {
    CRackSession session({{"POS 1", kCardTypePic, 0, 1}, {"CH1", kCardTypeTrc, 0, 5}}, "");
    ASSERT_TRUE(session.Ready()) << session.Error();
    const std::filesystem::path screen = session.Root() / "TRANSMIT.SCN";
    MakeTransmitScreen(session.Root(), screen);
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_TRUE(session.StartRack({"0:1"})) << session.Describe();
    CChildProcess& probe = session.StartProbe(
        0, {"--status", "on", "--screen", screen.string(), "--screen-key", "1"}, CRackSession::kFeatureSpeed);
    ASSERT_TRUE(WaitForProbeLine(probe, "state 10")) << session.Describe();
    probe.Signal(SIGUSR1);
    ASSERT_TRUE(WaitForProbeLine(probe, "screen press 1 1")) << session.Describe();
    // The press is logged before its packet has crossed the driver and the
    // rack: wait for the key packet itself.
    ASSERT_TRUE(session.SentStarting("0:1", "00 05 00 01 01 08")) << session.Describe();
    // The burst field: four digits and the DTMF flag (0x90), then the
    // digits two to a byte: 1 2, A #.
    const std::vector<int> packet = KeyPacketToSlot5(session, "0:1");
    ASSERT_GT(packet.size(), 11U) << session.Describe();
    EXPECT_EQ(packet[8] & 0xF0, 0x90) << session.Describe();
    EXPECT_EQ(packet[9], 0x12);
    EXPECT_EQ(packet[10], 0xAF);
    EXPECT_EQ(packet[11], 0x00);
}

}  // namespace
