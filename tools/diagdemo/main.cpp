// Shows the technician's Diagnostics Control and Advanced Diagnostics
// dialogs side by side over a small position (a TRC, a QPL, the own PIC,
// a few errors and cautions), for a look, for a few seconds. With "xfer"
// it shows the Programming File Transfer dialog instead, over three other
// positions: two answer its question, one stays silent, and after four
// seconds the files are on their way to the first. With "download" it shows
// the Software Download dialog loading the two TRCs, the first one's flash
// erased and its records going out.
//
//   diagdemo [seconds] [xfer|download]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include <QApplication>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CTrcInfo.h"
#include "platform/CRootFolder.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/cards/CRtPicInfo.h"
#include "runtime/core/threads/CDiagReplySlot.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/bkgnd/CBkGndFileExchange.h"
#include "runtime/diag/bkgnd/CDiagWindowEvent.h"
#include "runtime/diag/dialogs/CAdvancedDiagDlg.h"
#include "runtime/diag/dialogs/CCamAudioTestDlg.h"
#include "runtime/diag/dialogs/CDamAudioTestDlg.h"
#include "runtime/diag/dialogs/CDiagnosticsControlDlg.h"
#include "runtime/diag/dialogs/CProgramFileXferDlg.h"
#include "runtime/diag/dialogs/CSoftwareDownloadDlg.h"
#include "runtime/diag/dialogs/CTriAudioTestDlg.h"

namespace {

template <class D>
void AddCard(const std::string& name, uint16_t cage, uint16_t slot) {
    auto card = std::make_unique<D>();
    card->m_card.m_wCage = cage;
    card->m_card.m_wSlot = slot;
    TheCardTable().m_qelInfo.SetCard(name, std::move(card));
}

// The transfer dialog over positions POS 2 to POS 4 (0x16 to 0x18) on a
// root of its own holding one configuration file.
int ShowTransfer(QApplication& app, int seconds) {
    AddCard<CPicInfo>("POS 2", 1, 6);
    AddCard<CPicInfo>("POS 3", 1, 7);
    AddCard<CPicInfo>("POS 4", 1, 8);
    CCardTable& cards = TheCardTable();
    cards.BuildCardTable(&cards);
    QTemporaryDir root;
    CRootFolder::Set(root.path().toStdString());
    std::filesystem::create_directories(CRootFolder::Get() / "groups");
    std::ofstream(CRootFolder::Get() / "groups" / "QELMAP.DAT") << "demo";
    for (uint16_t index : {0x16, 0x18}) {
        auto* pic = dynamic_cast<CRtPicInfo*>(cards.GetCard(index));
        pic->SetReady(1);
        pic->SetProgramFileInfo(1781000000 + index, 0, 0, 1781003600 + index);
    }
    CDiagDialogServices services;
    CProgramFileXferDlg dialog(nullptr, services);
    dialog.show();
    QTimer::singleShot(200, &app, [&] {
        dialog.move(0, 0);
        dialog.OnDiagMessage(CBkGndFileExchange::kMsgProgramInfo, 0, 0x18);
    });
    // POS 3 stays silent for its three seconds.
    QTimer::singleShot(3500, &app,
                       [&] { dialog.OnDiagMessage(CBkGndFileExchange::kMsgProgramInfo, 0, 0x16); });
    QTimer::singleShot(4000, &app, [&] {
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("1004"));
        list->topLevelItem(0)->setSelected(true);
        list->topLevelItem(2)->setSelected(true);
        dialog.OnStart();
        dialog.OnDiagMessage(CBkGndFileExchange::kMsgTransferProgress, 60, 0x18);
    });
    QTimer::singleShot(seconds * 1000, &app, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}

// The download dialog over both TRCs (0x23, 0x24) with a file of 40
// records; the first card answers its erase and three batches.
int ShowDownload(QApplication& app, int seconds) {
    CCardTable& cards = TheCardTable();
    cards.BuildCardTable(&cards);
    cards.GetCard(0x23)->SetSoftwareRevision("2.1");
    cards.GetCard(0x24)->SetSoftwareRevision("2.1");
    QTemporaryDir root;
    CRootFolder::Set(root.path().toStdString());
    std::filesystem::create_directories(CRootFolder::Get() / "program");
    {
        std::ofstream hex(CRootFolder::Get() / "program" / "trc.hex");
        for (int record = 0; record < 40; ++record) {
            const int address = 0x100 + 16 * record;
            int sum = 0x10 + (address >> 8) + (address & 0xFF);
            char line[64];
            std::snprintf(line, sizeof line, ":10%04X00", address);
            hex << line;
            for (int i = 0; i < 16; ++i) {
                std::snprintf(line, sizeof line, "%02X", (record + i) & 0xFF);
                hex << line;
                sum += (record + i) & 0xFF;
            }
            std::snprintf(line, sizeof line, "%02X\n", -sum & 0xFF);
            hex << line;
        }
        hex << ":00000001FF\n";
    }
    CDiagDialogServices services;
    const SCardSelection selection[] = {{0, cards.GetCard(0x23)}, {1, cards.GetCard(0x24)}};
    CSoftwareDownloadDlg dialog(nullptr, services, selection);
    dialog.show();
    auto reply = [&dialog](uint8_t sub) {
        const uint8_t packet[] = {0x00, 0x15, 0x10, 0x23, 0xC0, static_cast<uint8_t>(sub << 3), 0};
        DownloadReplySlot.StorePacket(packet);
        QCoreApplication::postEvent(&dialog,
                                    new CDiagWindowEvent(CSoftwareDownloadDlg::kMsgDownloadReply, 0, 0));
    };
    QTimer::singleShot(200, &app, [&] {
        dialog.move(0, 0);
        dialog.OnStartStop();
    });
    QTimer::singleShot(2500, &app, [&] { reply(1); });
    QTimer::singleShot(2700, &app, [&] { reply(3); });
    QTimer::singleShot(2900, &app, [&] { reply(3); });
    QTimer::singleShot(seconds * 1000, &app, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}

// Starts the dialog's test and hands it the answer, as the background
// diagnostics would.
void AnswerTest(QWidget& dialog, const char* start, CDiagReplySlot& slot, uint32_t message,
                std::vector<uint8_t> packet) {
    if (auto* button = dialog.findChild<QPushButton*>(QLatin1String(start))) {
        button->click();
    }
    slot.StorePacket(packet);
    QCoreApplication::postEvent(&dialog, new CDiagWindowEvent(message, 0, 0));
    // Taken at once: the DAM and the CAM share their reply slot.
    QCoreApplication::sendPostedEvents(&dialog);
}

int ShowTests(QApplication& app, const CDiagDialogServices& services, int seconds, const QString& prefix) {
    CDamAudioTestDlg dam(nullptr, services);
    dam.show();
    // Path 1 ("Tel. Talk In Test") failed.
    AnswerTest(dam, "1013", DamAudioReplySlot, CDamAudioTestDlg::kMsgReply,
               {0x00, 0x15, 0xFF, 0xFE, 0x95, 0x08, 0x09, 0xFD, 0xFF, 0x01, 0, 0, 0, 0, 0, 0});
    CTriAudioTestDlg loops(nullptr, services, false);
    loops.show();
    // The receive loop failed.
    AnswerTest(loops, "1149", LoopTestReplySlot, CTriAudioTestDlg::kMsgReply,
               {0x00, 0x15, 0x10, 0x23, 0x96, 0x08, 0x01, 0x09});
    CCamAudioTestDlg cam(nullptr, services);
    cam.show();
    for (const char* unchecked : {"1343", "1342", "1344", "1345"}) {
        cam.findChild<QCheckBox*>(QLatin1String(unchecked))->setChecked(false);
    }
    // The headset and dynamic microphones failed; the inputs were not tested.
    std::vector<uint8_t> answer{0xFF, 0xFE, 0xFF, 0xFE, 0x95, 0x28, 76};
    for (int path = 0; path < CamPathEntry::kCount; ++path) {
        const bool input = path == 19 || path == 24 || path == 29 || path == 34;
        answer.push_back(input ? 0 : 1);
        answer.push_back(path == 0 || path == 4 ? 0 : 1);
    }
    AnswerTest(cam, "1385", DamAudioReplySlot, CCamAudioTestDlg::kMsgReply, answer);
    QTimer::singleShot(300, &app, [&] {
        dam.move(0, 0);
        loops.move(dam.frameGeometry().right() + 10, 0);
        cam.move(0, dam.frameGeometry().bottom() + 10);
    });
    QTimer::singleShot(seconds * 1000, &app, [&] {
        if (!prefix.isEmpty()) {
            dam.grab().save(prefix + QStringLiteral("dam.png"));
            loops.grab().save(prefix + QStringLiteral("trc.png"));
            cam.grab().save(prefix + QStringLiteral("cam.png"));
        }
        QCoreApplication::exit(0);
    });
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
    AddCard<CTrcInfo>("CH1 DISPATCH", 2, 3);
    AddCard<CTrcInfo>("CH2 FIRE", 2, 4);
    AddCard<CQplInfo>("LINES 1-4", 0, 8);
    AddCard<CPicInfo>("POS 1", 1, 5);
    CPositionState& state = ThePositionState();
    state.SetOwnAddress(0x15);
    state.SetState(PS_RUNNING);
    if (argc > 2 && std::strcmp(argv[2], "xfer") == 0) {
        return ShowTransfer(app, seconds);
    }
    if (argc > 2 && std::strcmp(argv[2], "download") == 0) {
        return ShowDownload(app, seconds);
    }
    CCardTable& cards = TheCardTable();
    cards.BuildCardTable(&cards);
    state.AddTransmitCount(17);
    cards.GetCard(0x23)->SetSoftwareRevision("2.1");
    cards.GetCard(0x24)->SetCardState(CRtCardDef::kCardOffLine);
    cards.GetCard(0x08)->SetCardState(CRtCardDef::kCardNotResponding);

    CErrorLog log;
    log.RaiseError(201, 0, 0x08, CTime(1781000000));
    log.RaiseError(401, 0, 0x24, CTime(1781000100));
    log.RaiseError(131, 0, 0xFFFE, CTime(1781000200));
    CDiagDialogServices services;
    services.errorLog = &log;
    if (argc > 2 && std::strcmp(argv[2], "tests") == 0) {
        state.SetDamPresent(0, 1);
        return ShowTests(app, services, seconds, argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    }

    CDiagnosticsControlDlg control(nullptr, services);
    control.show();
    CAdvancedDiagDlg advanced(nullptr, services);
    advanced.findChild<QListWidget*>(QStringLiteral("1020"))->item(1)->setSelected(true);
    advanced.show();
    QTimer::singleShot(200, &app, [&] {
        control.move(0, 0);
        advanced.move(control.frameGeometry().right() + 10, 0);
    });
    QTimer::singleShot(seconds * 1000, &app, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}
