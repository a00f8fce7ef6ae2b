// Shows the technician's Diagnostics Control and Advanced Diagnostics
// dialogs side by side over a small position (a TRC, a QPL, the own PIC,
// a few errors and cautions), for a look, for a few seconds.
//
//   diagdemo [seconds]

#include <cstdlib>

#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include "model/cards/CPicInfo.h"
#include "model/cards/CQplInfo.h"
#include "model/cards/CTrcInfo.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/dialogs/CAdvancedDiagDlg.h"
#include "runtime/diag/dialogs/CDiagnosticsControlDlg.h"

namespace {

template <class D>
void AddCard(const std::string& name, uint16_t cage, uint16_t slot) {
    auto card = std::make_unique<D>();
    card->m_card.m_wCage = cage;
    card->m_card.m_wSlot = slot;
    TheCardTable().m_qelInfo.SetCard(name, std::move(card));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
    AddCard<CTrcInfo>("CH1 DISPATCH", 2, 3);
    AddCard<CTrcInfo>("CH2 FIRE", 2, 4);
    AddCard<CQplInfo>("LINES 1-4", 0, 8);
    AddCard<CPicInfo>("POS 1", 1, 5);
    CCardTable& cards = TheCardTable();
    cards.BuildCardTable(&cards);
    CPositionState& state = ThePositionState();
    state.SetOwnAddress(0x15);
    state.SetState(PS_RUNNING);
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
