// The card test dialogs' reply handling over any packet: a DAM, CAM, TRC
// loop, TRI loop, side tone, source/destination or QTI loop test is started
// (the first input byte picks it) and waits; the rest of the input is a
// packet from the card device, handed to the background diagnostics'
// dispatch, which fills the reply slots and tells the dialogs as the
// receive thread's packets do. It must never crash or read outside the
// packet; a packet that is not the awaited answer (another opcode,
// sub-type or card) or too short to hold its result changes nothing the
// dialog shows and sends nothing; and closing the dialog afterwards leaves
// supervision resumed and its slot empty.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

#include "model/CardOpcodes.h"
#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CQtiInfo.h"
#include "model/cards/CTrcInfo.h"
#include "model/cards/CTriInfo.h"
#include "platform/CMessageBox.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/CRtLocalCicInfo.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/core/threads/CDiagReplySlot.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/bkgnd/CBkGndDiagProcessHndlr.h"
#include "runtime/diag/dialogs/CCamAudioTestDlg.h"
#include "runtime/diag/dialogs/CDamAudioTestDlg.h"
#include "runtime/diag/dialogs/CQtiLoopTestDlg.h"
#include "runtime/diag/dialogs/CSideToneTestDlg.h"
#include "runtime/diag/dialogs/CSrcDstTestDlg.h"
#include "runtime/diag/dialogs/CTriAudioTestDlg.h"
#include "runtime/diag/dialogs/CiLedRoundX.h"
#include "tests/fuzz/FuzzScratch.h"
#include "tests/support/CardTableTestUtil.h"

namespace {

constexpr uint16_t kOwn = 0x15;
constexpr uint16_t kTrc = 0x23;
constexpr uint16_t kQpl = 0x24;
constexpr uint16_t kQti = 0x25;
constexpr uint16_t kTri = 0x30;
constexpr size_t kHeader = 7;

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

// Counts what the dialogs send.
class CCountingSender final : public CPacketSender {
public:
    int Send(const CCardPacket&, CKelvoThread*) override {
        ++sent;
        return 1;
    }
    int sent = 0;
};

// Counts supervision held back and given back.
class CCountingDiagnostics final : public CBkGndDiagAccess {
public:
    void SuspendSupervision() override { ++suspended; }
    void ResumeSupervision() override { ++resumed; }
    void RequestSettingsBroadcast() override {}
    bool PostThreadMessage(uint32_t, uintptr_t, intptr_t) override { return true; }
    void StopAudioBusTest() override {}
    void SetExchangeWindow(QObject*) override {}
    void StartFileSend(const std::filesystem::path&, uint16_t, QObject*) override {}
    void ResetFileSend() override {}
    int suspended = 0;
    int resumed = 0;
};

// Every question answered as Enter would.
class CAnsweringHost final : public CMessageBoxHost {
public:
    int Ask(const CMessageRequest& request, const std::function<int()>&) override {
        return request.defaultAnswer != 0 ? request.defaultAnswer : IDOK;
    }
};

// A test to start and the answer it waits for: opcode, sub-type, the card
// (none: the local CIC, any source; a loop test's card is the one its list
// selected, since the dispatch may change what the cards are) and the
// payload bytes its result needs.
struct STest {
    uint8_t opcode;
    uint8_t subType;
    uint16_t card;
    size_t payload;
    CDiagReplySlot* slot;
    std::function<std::unique_ptr<QDialog>(const CDiagDialogServices&)> start;
};

void Press(QWidget& dialog, const char* id) {
    if (auto* button = dialog.findChild<QAbstractButton*>(QLatin1String(id))) {
        button->click();
    }
}

const CCardDef& Card(uint16_t index) {
    return *TheCardTable().GetCard(index);
}

std::vector<STest> Tests() {
    return {
        {CardOp::DamAudioTest, 1, 0, 3, &DamAudioReplySlot,
         [](const CDiagDialogServices& services) {
             auto dialog = std::make_unique<CDamAudioTestDlg>(nullptr, services);
             Press(*dialog, "1013");
             return dialog;
         }},
        {CardOp::DamAudioTest, 5, 0, 2 * 38, &DamAudioReplySlot,
         [](const CDiagDialogServices& services) {
             auto dialog = std::make_unique<CCamAudioTestDlg>(nullptr, services);
             Press(*dialog, "1385");
             return dialog;
         }},
        {CardOp::TrcLoopTest, 1, kTrc, 1, &LoopTestReplySlot,
         [](const CDiagDialogServices& services) {
             auto dialog = std::make_unique<CTriAudioTestDlg>(nullptr, services, false);
             Press(*dialog, "1149");
             return dialog;
         }},
        {CardOp::TriLoopTest, 1, kTri, 1, &LoopTestReplySlot,
         [](const CDiagDialogServices& services) {
             auto dialog = std::make_unique<CTriAudioTestDlg>(nullptr, services, true);
             Press(*dialog, "1149");
             return dialog;
         }},
        {CardOp::LineTest, 1, kQpl, 4, &LineTestReplySlot,
         [](const CDiagDialogServices& services) {
             auto dialog = std::make_unique<CSideToneTestDlg>(nullptr, services, Card(kQpl), false);
             if (auto* lines = dialog->findChild<QTreeWidget*>(QStringLiteral("1004"))) {
                 for (int line = 0; line < lines->topLevelItemCount(); ++line) {
                     lines->topLevelItem(line)->setSelected(true);
                 }
             }
             Press(*dialog, "1008");
             return dialog;
         }},
        {CardOp::LineTest, 1, kQpl, 4, &LineTestReplySlot,
         [](const CDiagDialogServices& services) {
             auto dialog = std::make_unique<CSrcDstTestDlg>(nullptr, services, Card(kQpl));
             Press(*dialog, "1008");
             return dialog;
         }},
        {CardOp::LineTest, 3, kQti, 2, &LineTestReplySlot,
         [](const CDiagDialogServices& services) {
             auto dialog = std::make_unique<CQtiLoopTestDlg>(nullptr, services, Card(kQti));
             Press(*dialog, "1325");
             return dialog;
         }},
    };
}

// What a dialog shows: each control's state, text, colours and items.
std::string Shown(QWidget& dialog) {
    std::string shown;
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
        QString line = control->objectName() + QLatin1Char('|') + QString::number(control->isEnabled()) +
                       QString::number(control->isHidden()) + QLatin1Char('|') +
                       control->palette().color(QPalette::Window).name() +
                       control->palette().color(QPalette::Button).name();
        if (auto* label = qobject_cast<QLabel*>(control)) {
            line += label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            line += button->text() + QString::number(button->isChecked());
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            line += edit->text();
        } else if (auto* list = qobject_cast<QListWidget*>(control)) {
            for (int row = 0; row < list->count(); ++row) {
                line += list->item(row)->text() + QString::number(list->item(row)->isSelected());
            }
        } else if (auto* tree = qobject_cast<QTreeWidget*>(control)) {
            for (int row = 0; row < tree->topLevelItemCount(); ++row) {
                for (int column = 0; column < tree->columnCount(); ++column) {
                    line += tree->topLevelItem(row)->text(column) + QLatin1Char('/');
                }
            }
        } else if (auto* lamp = dynamic_cast<CiLedRoundX*>(control)) {
            line += QString::number(lamp->IsLedOn()) + QString::number(lamp->LedColor());
        }
        shown += line.toStdString() + "\n";
    }
    return shown;
}

struct SRig {
    CCountingSender sender;
    CErrorLog log;
    CBkGndDiagHost windows;
    std::unique_ptr<CBkGndDiagProcessHndlr> dispatch;
    std::vector<STest> tests;

    SRig() {
        FuzzScratch();
        ThePositionRuntime().SetPacketSender(&sender);
        AddCardDefinition<CPicInfo>("POS 1", 1, 5);
        AddCardDefinition<CTrcInfo>("CH1 DISPATCH", 2, 3);
        auto* qpl = AddCardDefinition<CQplInfo>("LINES", 2, 4);
        auto* qti = AddCardDefinition<CQtiInfo>("TRUNKS", 2, 5);
        for (int line = 1; line <= 4; ++line) {
            qpl->SetLineName("PHONE " + std::to_string(line), line);
            qti->SetLineName("TRUNK " + std::to_string(line), line);
        }
        AddCardDefinition<CTriInfo>("RECEIVERS", 3, 0);
        TheCardTable().BuildCardTable(&TheCardTable());
        ThePositionState().SetOwnAddress(kOwn);
        ThePositionState().SetState(PS_RUNNING);
        ThePositionState().SetDamPresent(0, 1);
        CBkGndDiagServices services;
        services.errorLog = &log;
        services.host = &windows;
        dispatch = std::make_unique<CBkGndDiagProcessHndlr>(nullptr, services);
        tests = Tests();
    }
};

SRig& Rig() {
    static SRig rig;
    return rig;
}

// Whether the packet is the awaited answer with its result bytes.
bool IsAnswer(const STest& test, uint16_t card, const std::vector<uint8_t>& packet) {
    if (packet.size() < kHeader) {
        return false;
    }
    const uint16_t source = static_cast<uint16_t>(packet[2] << 8 | packet[3]);
    return packet[4] == test.opcode && packet[5] >> 3 == test.subType && packet[6] >= test.payload &&
           packet.size() >= kHeader + test.payload && (card == 0 || (source & 0x0FFF) == card);
}

}  // namespace

// Fontconfig keeps the font caches Qt has it build until the process ends;
// they are the library's, not a leak of the dialogs.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    new QApplication(*argc, *argv);  // lives as long as the process
    static CMessageBox::Scope answering(std::make_shared<CAnsweringHost>());
    Rig();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    SRig& rig = Rig();
    const STest& test = rig.tests[data[0] % rig.tests.size()];
    const bool cam = test.subType == 5 && test.opcode == CardOp::DamAudioTest;
    ThePositionRuntime().LocalCicInfo().SetCam(cam ? 1 : 0);
    CCountingDiagnostics diagnostics;
    CDiagDialogServices services;
    services.errorLog = &rig.log;
    services.diagnostics = &diagnostics;
    {
        std::unique_ptr<QDialog> dialog = test.start(services);
        Check(test.slot->GetWindow() == dialog.get(), "the started test does not wait in its slot");
        const auto* loop = dynamic_cast<CTriAudioTestDlg*>(dialog.get());
        const auto card = static_cast<uint16_t>(loop != nullptr ? loop->CurrentCard() : test.card);
        const std::string before = Shown(*dialog);
        const int sentBefore = rig.sender.sent;

        // The packet alone in its own buffer, so a read past it is caught.
        const std::vector<uint8_t> packet(data + 1, data + size);
        rig.dispatch->DispatchPacket(packet);
        QCoreApplication::sendPostedEvents();
        if (!IsAnswer(test, card, packet)) {
            Check(Shown(*dialog) == before, "a packet that is no answer changed the dialog");
            Check(rig.sender.sent == sentBefore, "a packet that is no answer sent something");
            Check(test.slot->GetWindow() == dialog.get(), "a packet that is no answer ended the wait");
        }
        dialog->reject();
    }
    QCoreApplication::sendPostedEvents();
    Check(test.slot->GetWindow() == nullptr, "a closed dialog left its slot");
    Check(diagnostics.suspended == diagnostics.resumed, "a closed dialog left supervision held back");
    ThePositionRuntime().LocalCicInfo().SetCam(0);
    return 0;
}
