/*
 * Lets the user pick two different lines of a card, start a loop between them and see the outcome.
 * OnStart both starts and stops: it locks the choices, sends the request and, for an automatic
 * test only, attaches for the reply and starts the wait. A reply or the time-out then ends the
 * test through EndTest, while a static test runs until it is stopped or the dialog closes.
 * m_running tells the handlers whether a reply or time-out still matters, and m_automatic holds
 * the mode chosen at the start.
 */
#include "runtime/diag/dialogs/CSrcDstTestDlg.h"

#include <QButtonGroup>

#include "model/CardOpcodes.h"
#include "model/cards/CCardDef.h"
#include "platform/CMessageBox.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/diag/dialogs/CSrcDstResultDlg.h"
#include "runtime/diag/dialogs/LineTestReply.h"
#include "widgets/ParentedDialog.h"

namespace {

constexpr uint8_t kSourceDestinationTest = 0;

// The other line of a pair that must differ: the line before, or line 2
// before line 1.
int MovedAside(int line) {
    // For a line from 0 to 3 the result stays in that range and always differs from the line: 0
    // gives 1, 3 gives 2.
    return line == 0 ? 1 : line - 1;
}

}  // namespace

CSrcDstTestDlg::CSrcDstTestDlg(QWidget* parent, const CDiagDialogServices& services, const CCardDef& card)
    : CReplyTestDlg(IDD, parent, services, LineTestReplySlot, kMsgReply, kSourceDestReplyWaitMs),
      m_cardIndex(card.m_card.CardIndex()) {
    setWindowTitle(QStringLiteral("QPL Source/Destination Test"));
    const CDialogUnits units(8);
    units.SetUp(*this, 240, 170);
    AddLineCardStatics(this, units, card, 7);
    AddTestGroup(this, units, "IDC_SOURCE", "Source", 7, 20, 110, 62);
    AddTestGroup(this, units, "IDC_DESTINATION", "Destination", 123, 20, 110, 62);
    // Each set of radio buttons needs its own group, because Qt otherwise treats buttons that
    // share a parent as one exclusive set, and picking a destination would clear the source.
    auto* sources = new QButtonGroup(this);
    auto* destinations = new QButtonGroup(this);
    for (int line = 0; line < 4; ++line) {
        const std::string name = card.GetLineName(line + 1);
        const std::string sourceId = std::to_string(1297 + line);
        const std::string destinationId = std::to_string(1301 + line);
        const auto at = static_cast<size_t>(line);
        m_sources[at] = AddTestRadio(this, units, sourceId.c_str(), name.c_str(), 14, 32 + 12 * line, 98);
        m_destinations[at] =
            AddTestRadio(this, units, destinationId.c_str(), name.c_str(), 130, 32 + 12 * line, 98);
        sources->addButton(m_sources[at]);
        destinations->addButton(m_destinations[at]);
        // Uses clicked and not toggled: ShowLines calls setChecked, which emits toggled but never
        // clicked, so updating the buttons can't call back into the choice handlers.
        connect(m_sources[at], &QRadioButton::clicked, this, [this, line] { ChooseSource(line); });
        connect(m_destinations[at], &QRadioButton::clicked, this, [this, line] { ChooseDestination(line); });
    }
    AddTestGroup(this, units, "1310", "Test Mode", 7, 88, 80, 40);
    m_automaticRadio = AddTestRadio(this, units, "1293", "Automatic", 14, 100, 66);
    m_staticRadio = AddTestRadio(this, units, "1294", "Static", 14, 112, 66);
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_automaticRadio);
    modes->addButton(m_staticRadio);
    m_automaticRadio->setChecked(true);
    AddTestText(this, units, "IDC_STATUS_LABEL", "Test Status:", 96, 92, 50);
    m_status = AddTestText(this, units, "1305", "", 148, 92, 80);
    m_start = AddTestButton(this, units, "1008", "Start", 96, 110, 50);
    m_explain = AddTestButton(this, units, "1183", "Explain", 150, 110, 50);
    m_ok = AddTestButton(this, units, "1", "OK", 96, 146, 50);
    m_ok->setDefault(true);
    connect(m_start, &QPushButton::clicked, this, [this] { OnStart(); });
    // The lines are read when the button is pressed, so the explanation matches the current choice
    // and not the one at construction.
    connect(m_explain, &QPushButton::clicked, this,
            [this] { CSrcDstResultDlg::Run(this, m_source, m_destination); });
    connect(m_ok, &QPushButton::clicked, this, [this] { done(IDOK); });
    ShowLines();
}

int CSrcDstTestDlg::Run(QWidget* parent, const CDiagDialogServices& services, const CCardDef& card) {
    return CMessageBox::RunModal(IDD, "QPL Source/Destination Test", IDOK, [&] {
        CParentedDialog<CSrcDstTestDlg> dialog(parent, services, card);
        return dialog.Exec();
    });
}

void CSrcDstTestDlg::ShowLines() {
    m_sources[static_cast<size_t>(m_source)]->setChecked(true);
    m_destinations[static_cast<size_t>(m_destination)]->setChecked(true);
}

void CSrcDstTestDlg::ChooseSource(int line) {
    m_source = line;
    // Keeps the two lines different by moving the other one. With source 0 and destination 1,
    // choosing source 1 moves the destination to 0.
    if (m_destination == line) {
        m_destination = MovedAside(line);
    }
    ShowLines();
}

void CSrcDstTestDlg::ChooseDestination(int line) {
    m_destination = line;
    if (m_source == line) {
        m_source = MovedAside(line);
    }
    ShowLines();
}

void CSrcDstTestDlg::EnableControls(bool enable) {
    for (QRadioButton* radio : m_sources) {
        radio->setEnabled(enable);
    }
    for (QRadioButton* radio : m_destinations) {
        radio->setEnabled(enable);
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_explain, m_ok, m_automaticRadio, m_staticRadio}) {
        control->setEnabled(enable);
    }
}

void CSrcDstTestDlg::Send(bool start) {
    m_services.Send(OwnCardPacket(
        m_cardIndex, CardOp::LineTest, CardSub::LineTest::Start,
        {kSourceDestinationTest, static_cast<uint8_t>(m_source), static_cast<uint8_t>(m_destination),
         static_cast<uint8_t>(m_automatic ? 0 : 1), static_cast<uint8_t>(start ? 1 : 0)}));
}

void CSrcDstTestDlg::OnStart() {
    // A second press is the stop. The lines and m_automatic are unchanged since the start, as
    // their controls were disabled, so the stop names the same loop.
    if (m_running) {
        EndTest(QString());
        Send(false);
        return;
    }
    m_running = true;
    EnableControls(false);
    m_status->setText(QStringLiteral("Running"));
    m_start->setText(QStringLiteral("Stop"));
    // Copied once here, so that Send, OnReply and the stop all work with the mode the test was
    // started in.
    m_automatic = m_automaticRadio->isChecked();
    // Attached before the request goes out, so that a quick answer finds this dialog waiting.
    if (m_automatic) {
        m_hold.Attach();
    }
    Send(true);
    if (m_automatic) {
        m_timer.start();
    }
}

// Shared end of a test, for static ones too, which never attached or started the timer. It only
// resets this side; a caller that must stop the card sends that itself.
void CSrcDstTestDlg::EndTest(const QString& status) {
    m_running = false;
    m_timer.stop();
    m_hold.Detach();
    EnableControls(true);
    m_status->setText(status);
    m_start->setText(QStringLiteral("Start"));
}

void CSrcDstTestDlg::OnReply() {
    // The reply is taken before the state is checked, so one that comes after a stop is still
    // fetched and then ignored. Data bytes 0 to 3 are used: the test must match, byte 1 must be a
    // line from 0 to 3, and only a 1 in byte 3 counts as passed.
    const auto reply = TakeLineTestReply(m_cardIndex, CardSub::LineTest::Reply, 4);
    if (!m_running || !m_automatic || !reply || (*reply)[CardPacket::kHeaderSize] != kSourceDestinationTest ||
        (*reply)[CardPacket::kHeaderSize + 1] > 3) {
        return;
    }
    const bool passed = (*reply)[CardPacket::kHeaderSize + 3] == 1;
    EndTest(passed ? QStringLiteral("Passed") : QStringLiteral("Failed"));
}

void CSrcDstTestDlg::OnTimeout() {
    // A time-out that comes after the test has ended must not overwrite its status.
    if (m_running) {
        EndTest(QStringLiteral("Timed out"));
    }
}

void CSrcDstTestDlg::EndWait() {
    // A loop left running would stay switched on at the card.
    if (m_running) {
        EndTest(QString());
        Send(false);
    }
    CReplyTestDlg::EndWait();
}
