// The operator keys that open a window, pressed through the press flow and
// answered by the program's own windows: the key's data decides where the
// window opens, and what the window hands back reaches the keys or the
// cards as the key's own road would.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include "model/cards/CPicInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/functions/CE911TddKeyboard.h"
#include "model/functions/CPosIcSelect.h"
#include "model/functions/OneFieldE911Functions.h"
#include "platform/CMessageBox.h"
#include "runtime/core/app/CKelvoNTApp.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/keys/audio/CPosVolStore.h"
#include "runtime/keys/core/CRtFunction.h"
#include "runtime/keys/core/KeyPressFlow.h"
#include "runtime/keys/lines/CPhoneLineManager.h"
#include "runtime/ui/CAppE911KeyHost.h"
#include "runtime/ui/CAppIntercomHost.h"
#include "runtime/ui/CMainFrame.h"
#include "runtime/ui/dialogs/CIntercomDlg.h"
#include "runtime/ui/dialogs/CTouchKeyboardDlg.h"
#include "tests/runtime_ui/DialogTestUtil.h"
#include "tests/support/CCapturingTxThread.h"
#include "tests/support/CInstalledService.h"
#include "tests/support/CPhoneLineManagerGuard.h"
#include "tests/support/CPositionRuntimeGuard.h"
#include "tests/support/CRecordingKeyHost.h"
#include "tests/support/CRecordingProcessLauncher.h"
#include "tests/support/CRootFolderGuard.h"
#include "tests/support/CTempDir.h"
#include "tests/support/CTestKeyView.h"
#include "tests/support/CardTableTestUtil.h"
#include "tests/support/HexText.h"

namespace {

constexpr uint16_t kOwnAddress = 0x0034;

// A key of the function data, with its handler made as a screen makes it.
std::unique_ptr<CRtFunction> Key(std::unique_ptr<CData> data) {
    auto key = std::make_unique<CRtFunction>(std::make_unique<CTestKeyView>(std::move(data), 1));
    key->CreateHandler(0);
    return key;
}

std::vector<std::string> Sent(CCapturingTxThread& tx) {
    std::vector<std::string> packets;
    for (const auto& packet : tx.m_packets) {
        packets.push_back(HexText(packet));
    }
    tx.m_packets.clear();
    return packets;
}

// The own position 0x34 (ALI POS ID "01"), a second position, the QTI at
// 0x25 whose line A0 is the ALI controller, a TRC; all ready, the position
// Running; the application object as the program makes it.
class KeysOpenTheirDialogsTest : public testing::Test {
protected:
    KeysOpenTheirDialogsTest() {
        ThePositionState().SetOwnAddress(kOwnAddress);
        AddCardDefinition<CPicInfo>("Console", 3, 4)->m_podInfo.m_strE911AliPosId = "01";
        AddCardDefinition<CPicInfo>("Console 2", 3, 5);
        auto* qti = AddCardDefinition<CQtiInfo>("QTI A", 2, 5);
        AddCardDefinition<CTrcInfo>("TRC 7", 0, 7);
        for (int i = 0; i < 4; ++i) {
            qti->GetLineInfo(i + 1)->m_strName = "A" + std::to_string(i);
        }
        TheCardTable().BuildCardTable(&TheCardTable());
        for (const auto& [index, card] : TheCardTable().CardsByIndex()) {
            card->SetCardState(0);
        }
        ThePositionState().SetState(PS_RUNNING);
    }

    static void Deliver() { QCoreApplication::sendPostedEvents(); }

    CTempDir m_root;
    CRootFolderGuard m_rootGuard{m_root.Path()};
    CPositionRuntimeGuard m_runtime;
    CCapturingTxThread m_tx;
    CRecordingProcessLauncher m_launcher;
    CKelvoNTApp m_app{m_launcher};
};

// The TDD Keyboard key opens the on-screen keyboard where its data says
// (posted to the frame as x << 16 | y); Send hands the typed text to the
// TDD Display keys (type 141).
TEST_F(KeysOpenTheirDialogsTest, TheTddKeyboardKeyOpensTheKeyboardWhoseSendReachesTheDisplayKeys) {
    CMainFrame frame;
    CNotificationHostGuard notifications(&frame.Commands());
    CRecordingKeyHost keys;
    auto data = std::make_unique<CE911TddKeyboard>();
    data->m_nX = 300;
    data->m_nY = 40;
    auto key = Key(std::move(data));

    RunKeyPressFlow(*key, 1, nullptr);
    Deliver();
    auto* keyboard = ShownWindow<CTouchKeyboardDlg>();
    ASSERT_NE(keyboard, nullptr);
    EXPECT_EQ(keyboard->pos(), QPoint(300, 40));
    keyboard->OnKey(1039);  // "H"
    keyboard->OnKey(1028);  // "I"
    keys.Clear();
    QTest::mouseClick(&Control<QPushButton>(*keyboard, "1"), Qt::LeftButton);
    Deliver();
    EXPECT_EQ(keys.Calls(), (std::vector<std::string>{"H141:24,0+src"}));
}

// The Position Intercom Select key shows the intercom dialog (165) at the
// place its data holds.
TEST_F(KeysOpenTheirDialogsTest, ThePositionIntercomSelectKeyShowsTheIntercomDialogAtItsPlace) {
    CAppIntercomHost intercom(m_app);
    CPosVolStore store;
    InstallPosVolStore(&store);
    auto data = std::make_unique<CPosIcSelect>();
    data->m_nDialogX = 120;
    data->m_nDialogY = 90;
    auto key = Key(std::move(data));

    RunKeyPressFlow(*key, 1, nullptr);
    auto* dialog = ShownWindow<CIntercomDlg>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "165");
    EXPECT_EQ(dialog->pos(), QPoint(120, 90));
}

// The ALI Data Request key asks for the number in the ALI request dialog
// (176); only its OK sends the request (opcode 94) to the ALI controller.
TEST_F(KeysOpenTheirDialogsTest, TheAliRequestKeySendsTheTypedNumberOnlyAfterOk) {
    CPhoneLineManagerGuard manager;
    CAppE911KeyHost e911(m_app);
    TheCardTable().m_qelInfo.m_strAliPrimary = "A0";
    TheCardTable().m_qelInfo.m_nAliRequestMode = 1;
    ThePositionState().SetScp();
    ThePositionRuntime().Part<CPhoneLineManager>().AliControllers().ResolveAliControllers();
    auto data = std::make_unique<CE911AliDataRequest>();
    data->m_nGroup = 1;
    auto key = Key(std::move(data));

    const auto press = [&](std::vector<const char*> buttons) {
        CRunningHost host([buttons](QWidget& dialog) {
            for (const char* id : buttons) {
                QTest::mouseClick(&Control<QPushButton>(dialog, id), Qt::LeftButton);
            }
        });
        CMessageBox::Scope scope(std::shared_ptr<CMessageBoxHost>(&host, [](CMessageBoxHost*) {}));
        RunKeyPressFlow(*key, 1, nullptr);
        EXPECT_FALSE(host.m_asked.empty());
        if (!host.m_asked.empty()) {
            EXPECT_EQ(host.m_asked.front().dialogId, 176);
        }
    };
    // 4065551212, then Cancel: nothing goes.
    const std::vector<const char*> digits = {"1008", "1015", "1010", "1009", "1009",
                                             "1009", "1005", "1006", "1005", "1006"};
    std::vector<const char*> cancelled = digits;
    cancelled.push_back("2");
    press(cancelled);
    EXPECT_TRUE(Sent(m_tx).empty());

    std::vector<const char*> confirmed = digits;
    confirmed.push_back("1");
    press(confirmed);
    EXPECT_EQ(Sent(m_tx),
              std::vector<std::string>{"00 25 00 34 5E 50 17 00 00 01 00 34 00 10 34 30 36 35 35 35 "
                                       "31 32 31 32 30 31 39 35 32 0D"});
}

}  // namespace
