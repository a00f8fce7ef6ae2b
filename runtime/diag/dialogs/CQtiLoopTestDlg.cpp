/*
 * Runs a loop-start test on one of a card's four lines and shows the outcome beside that line.
 * OnStart sends the request and starts the wait, which ends either in OnReply with the card's
 * verdict or in OnTimeout. Both finish through EndTest, which undoes what OnStart set up, so a
 * change to one needs its counterpart in the other.
 */
#include "runtime/diag/dialogs/CQtiLoopTestDlg.h"

#include "model/CardOpcodes.h"
#include "model/cards/CCardDef.h"
#include "platform/CMessageBox.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/diag/dialogs/CDiagHelpDlg.h"
#include "runtime/diag/dialogs/LineTestReply.h"
#include "widgets/ParentedDialog.h"

namespace {

// Help entry of the first line; the zero-based line is added to it, so the fourth line asks for
// 169 + 3 = 172.
constexpr int kLoopStartFirst = 169;

}  // namespace

CQtiLoopTestDlg::CQtiLoopTestDlg(QWidget* parent, const CDiagDialogServices& services, const CCardDef& card)
    : CReplyTestDlg(IDD, parent, services, LineTestReplySlot, kMsgReply, kLoopStartReplyWaitMs),
      m_cardIndex(card.m_card.CardIndex()) {
    setWindowTitle(QStringLiteral("QTI Loop Test"));
    const CDialogUnits units(8);
    units.SetUp(*this, 200, 110);
    for (int line = 0; line < 4; ++line) {
        const auto at = static_cast<size_t>(line);
        const std::string radioId = std::to_string(1317 + line);
        const std::string statusId = std::to_string(1321 + line);
        const std::string caption = "Line " + std::to_string(line + 1);
        m_radios[at] = AddTestRadio(this, units, radioId.c_str(), caption.c_str(), 14, 10 + 14 * line, 50);
        m_statuses[at] = AddTestText(this, units, statusId.c_str(), "Not tested", 70, 11 + 14 * line, 60);
    }
    m_radios[0]->setChecked(true);
    m_start = AddTestButton(this, units, "1325", "Start", 140, 10, 50);
    m_explain = AddTestButton(this, units, "1326", "Explain", 140, 30, 50);
    m_ok = AddTestButton(this, units, "1", "OK", 140, 86, 50);
    m_ok->setDefault(true);
    connect(m_start, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(m_explain, &QPushButton::clicked, this, [this] {
        const int line = ChosenLine();
        CDiagHelpDlg::Run(this, CDiagHelpDlg::kTestFailureTopic, kLoopStartFirst + line,
                          "QTI Loop Start Test Test");
    });
    connect(m_ok, &QPushButton::clicked, this, [this] { done(IDOK); });
}

int CQtiLoopTestDlg::Run(QWidget* parent, const CDiagDialogServices& services, const CCardDef& card) {
    return CMessageBox::RunModal(IDD, "QTI Loop Test", IDOK, [&] {
        CParentedDialog<CQtiLoopTestDlg> dialog(parent, services, card);
        return dialog.Exec();
    });
}

QString CQtiLoopTestDlg::Status(int line) const {
    return m_statuses[static_cast<size_t>(line)]->text();
}

int CQtiLoopTestDlg::ChosenLine() const {
    for (int line = 0; line < 4; ++line) {
        if (m_radios[static_cast<size_t>(line)]->isChecked()) {
            return line;
        }
    }
    // With no radio checked, the first line is taken, so the result is a valid index in every
    // case.
    return 0;
}

void CQtiLoopTestDlg::OnStart() {
    // Kept for the whole test because the radios stay enabled: the result must go to the line
    // tested, not to one chosen since.
    m_line = ChosenLine();
    // Registered before the request goes: the card's answer can come back
    // before the send returns, and would otherwise be told to nobody.
    m_hold.Attach();
    m_timer.start();
    m_services.Send(OwnCardPacket(m_cardIndex, CardOp::LineTest, CardSub::LineTest::LoopStart,
                                  {static_cast<uint8_t>(m_line)}));
    m_statuses[static_cast<size_t>(m_line)]->setText(QStringLiteral("Testing...."));
    for (QPushButton* button : {m_start, m_ok, m_explain}) {
        button->setEnabled(false);
    }
}

void CQtiLoopTestDlg::EndTest(const QString& status) {
    m_timer.stop();
    for (QPushButton* button : {m_start, m_ok, m_explain}) {
        button->setEnabled(true);
    }
    m_hold.Detach();
    m_statuses[static_cast<size_t>(m_line)]->setText(status);
}

void CQtiLoopTestDlg::OnReply() {
    const auto reply = TakeLineTestReply(m_cardIndex, CardSub::LineTest::SourceDestReply, 2);
    // The running timer marks a test in progress, so an answer arriving after the timeout cannot
    // overwrite "Timed out". Without a usable reply the wait simply goes on.
    if (!IsTesting() || !reply) {
        return;
    }
    // The verdict is the second byte after the header; 1 passes and any other value fails.
    EndTest((*reply)[CardPacket::kHeaderSize + 1] == 1 ? QStringLiteral("Passed") : QStringLiteral("Failed"));
}

void CQtiLoopTestDlg::OnTimeout() {
    EndTest(QStringLiteral("Timed out"));
}
