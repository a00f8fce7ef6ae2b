/*
 * Tests the phone lines of one card and shows each result beside its line. OnStart copies the
 * selected rows into m_testLines and sends the first test. In automatic mode OnReply or OnTimeout
 * writes the status and NextLine moves m_cursor on until the list is used up; in static mode
 * nothing is timed and the test lasts until Stop. SendTest addresses the line at m_cursor, so the
 * list and cursor must be set before it is called. EndTest puts the controls back, and EndWait
 * also switches off a test that is still running.
 */
#include "runtime/diag/dialogs/CSideToneTestDlg.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QTreeWidget>

#include "model/CardOpcodes.h"
#include "model/cards/CCardDef.h"
#include "platform/CMessageBox.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/diag/dialogs/CDiagHelpDlg.h"
#include "runtime/diag/dialogs/DiagTexts.h"
#include "runtime/diag/dialogs/LineTestReply.h"
#include "widgets/ParentedDialog.h"

namespace {

constexpr uint8_t kSideToneTest = 1;
constexpr uint8_t kCallerIdTest = 2;
// The explanation number of the first line; a zero-based line number is added to it. The fourth
// line's QPL side tone explanation is 142 + 3 = 145.
constexpr int kQplSideToneFirst = 142;
constexpr int kQplCallerIdFirst = 146;
constexpr int kQtiSideToneFirst = 165;

const char* Caption(bool qti, bool callerId) {
    if (qti) {
        return "QTI Side Tone Test";
    }
    return callerId ? "QPL Caller ID Test" : "QPL Side Tone Test";
}

}  // namespace

// m_callerId is worked out from m_qti, so m_qti must stay declared before it in the class. A QTI
// gets the side tone test even when callerId is true.
CSideToneTestDlg::CSideToneTestDlg(QWidget* parent, const CDiagDialogServices& services, const CCardDef& card,
                                   bool callerId)
    : CReplyTestDlg(IDD, parent, services, LineTestReplySlot, kMsgReply, kReplyWaitMs),
      m_cardIndex(card.m_card.CardIndex()),
      m_qti(card.GetCardType() == kCardTypeQti),
      m_callerId(callerId && !m_qti) {
    setWindowTitle(QString::fromLatin1(Caption(m_qti, m_callerId)));
    const CDialogUnits units(8);
    units.SetUp(*this, 240, 170);
    AddLineCardStatics(this, units, card, 7);
    m_lines = AddControl<QTreeWidget>(this, "1004");
    units.Place(*m_lines, 7, 20, 160, 70);
    m_lines->setRootIsDecorated(false);
    m_lines->setSelectionMode(QAbstractItemView::MultiSelection);
    m_lines->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lines->setHeaderLabels({QStringLiteral("Line Name"), QStringLiteral("Status")});
    m_lines->header()->resizeSection(0, 96);
    m_lines->header()->resizeSection(1, 144);
    for (int line = 0; line < kLineCount; ++line) {
        // Rows count from 0 and GetLineName from 1. The tree owns the new item.
        new QTreeWidgetItem(m_lines, {QString::fromStdString(card.GetLineName(line + 1)), QString()});
    }
    auto* mode = AddTestGroup(this, units, "1310", "Test Mode", 7, 96, 80, 40);
    m_automaticRadio = AddTestRadio(this, units, "1293", "Automatic", 14, 108, 66);
    m_staticRadio = AddTestRadio(this, units, "1294", "Static", 14, 120, 66);
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_automaticRadio);
    modes->addButton(m_staticRadio);
    m_automaticRadio->setChecked(true);
    if (m_callerId) {
        // The caller ID test always runs automatically.
        mode->hide();
        m_automaticRadio->hide();
        m_staticRadio->hide();
    }
    m_selectAll = AddTestButton(this, units, "1053", "Select All", 176, 20, 56);
    m_start = AddTestButton(this, units, "1008", "Start", 176, 40, 56);
    m_explain = AddTestButton(this, units, "1183", "Explain", 176, 60, 56);
    m_ok = AddTestButton(this, units, "1", "OK", 176, 146, 56);
    m_ok->setDefault(true);
    connect(m_selectAll, &QPushButton::clicked, m_lines, &QTreeWidget::selectAll);
    connect(m_start, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(m_explain, &QPushButton::clicked, this, [this] { OnExplain(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { done(IDOK); });
}

CSideToneTestDlg::~CSideToneTestDlg() {
    EndTest();
}

int CSideToneTestDlg::Run(QWidget* parent, const CDiagDialogServices& services, const CCardDef& card,
                          bool callerId) {
    return CMessageBox::RunModal(IDD, "Side Tone Test", IDOK, [&] {
        CParentedDialog<CSideToneTestDlg> dialog(parent, services, card, callerId);
        return dialog.Exec();
    });
}

QString CSideToneTestDlg::Status(int line) const {
    return m_lines->topLevelItem(line)->text(1);
}

// Gives zero-based rows from top to bottom, whatever order they were clicked in; this is also the
// test order.
std::vector<int> CSideToneTestDlg::SelectedLines() const {
    std::vector<int> lines;
    for (int line = 0; line < kLineCount; ++line) {
        if (m_lines->topLevelItem(line)->isSelected()) {
            lines.push_back(line);
        }
    }
    return lines;
}

void CSideToneTestDlg::EnableControls(bool enable) {
    // Start is left out because it serves as the Stop button during a run. The list stays usable
    // too, since the run works from its own copy of the selection.
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_explain, m_selectAll, m_ok, m_automaticRadio, m_staticRadio}) {
        control->setEnabled(enable);
    }
}

void CSideToneTestDlg::SendTest(bool start) {
    const auto line = static_cast<uint8_t>(m_testLines[m_cursor]);
    // The hold and the time-out are set up before the packet goes out, so the dialog is already
    // waiting when the answer comes. A static test or a stop command waits for no answer.
    if (m_automatic && start) {
        m_hold.Attach();
        m_timer.start();
    }
    m_services.Send(
        OwnCardPacket(m_cardIndex, CardOp::LineTest, CardSub::LineTest::Start,
                      {m_callerId ? kCallerIdTest : kSideToneTest, line, line,
                       static_cast<uint8_t>(m_automatic ? 0 : 1), static_cast<uint8_t>(start ? 1 : 0)}));
}

void CSideToneTestDlg::OnStart() {
    if (m_running) {
        // m_cursor still points at the line being tested, so the stop reaches that line.
        SendTest(false);
        EndTest();
        return;
    }
    m_testLines = SelectedLines();
    if (m_testLines.empty()) {
        CMessageBox::Show("Please select a phone line first", kDiagMessageCaption);
        return;
    }
    // The caller ID test ignores the hidden radio buttons.
    m_automatic = m_callerId || m_automaticRadio->isChecked();
    if (!m_automatic && m_testLines.size() > 1) {
        CMessageBox::Show("Select a single phone line for a static mode test", kDiagMessageCaption);
        return;
    }
    m_cursor = 0;
    SendTest(true);
    EnableControls(false);
    m_running = true;
    m_start->setText(QStringLiteral("Stop"));
}

// May be called when nothing runs: the buttons are only touched if a run was on. The status texts
// stay for the user to read.
void CSideToneTestDlg::EndTest() {
    m_timer.stop();
    m_hold.Detach();
    if (m_running) {
        m_running = false;
        EnableControls(true);
        m_start->setText(QStringLiteral("Start"));
    }
}

void CSideToneTestDlg::NextLine() {
    if (++m_cursor < m_testLines.size()) {
        SendTest(true);
    } else {
        EndTest();
    }
}

void CSideToneTestDlg::OnReply() {
    // Bytes 7 to 10: the test, the line, the destination line, the result.
    const auto reply = TakeLineTestReply(m_cardIndex, CardSub::LineTest::Reply, 4);
    if (!m_running || !m_automatic || !reply) {
        return;
    }
    const uint8_t test = (*reply)[CardPacket::kHeaderSize];
    const uint8_t line = (*reply)[CardPacket::kHeaderSize + 1];
    // The answer to the line under test, not a late one of the line before.
    if (test != (m_callerId ? kCallerIdTest : kSideToneTest) || line != m_testLines[m_cursor]) {
        // The timer is left running, so the right answer can still come within the time that
        // remains.
        return;
    }
    const bool passed = (*reply)[CardPacket::kHeaderSize + 3] == 1;
    // The line matched an entry of m_testLines, so it is a valid row and the item exists.
    m_lines->topLevelItem(line)->setText(1, passed ? QStringLiteral("Passed") : QStringLiteral("Failed"));
    m_timer.stop();
    NextLine();
}

void CSideToneTestDlg::OnTimeout() {
    // A time-out that comes after the run has ended must not write a status.
    if (!m_running) {
        return;
    }
    m_lines->topLevelItem(m_testLines[m_cursor])->setText(1, QStringLiteral("Timed out"));
    m_timer.stop();
    NextLine();
}

void CSideToneTestDlg::OnExplain() {
    const std::vector<int> lines = SelectedLines();
    if (lines.empty()) {
        return;
    }
    if (lines.size() > 1) {
        CMessageBox::Show("Please select a single phone line first", kDiagMessageCaption);
        return;
    }
    const int line = lines.front();
    // Row 3 gives 165 + 3 = 168 on a QTI, 146 + 3 = 149 for caller ID and 142 + 3 = 145 for QPL
    // side tone.
    const int first = m_qti ? kQtiSideToneFirst : (m_callerId ? kQplCallerIdFirst : kQplSideToneFirst);
    const std::string caption =
        FormatDiag(m_qti ? "QTI Line %d Side Tone Test"
                         : (m_callerId ? "QPL Line %d Caller ID Test" : "QPL Line %d Side Tone Test"),
                   line + 1);
    CDiagHelpDlg::Run(this, CDiagHelpDlg::kTestFailureTopic, first + line, caption);
}

// The stop must be sent before EndTest clears m_running. After that a second call sends nothing
// more, and the base class gives up the hold last.
void CSideToneTestDlg::EndWait() {
    // A test left running would stay switched on at the card.
    if (m_running) {
        SendTest(false);
    }
    EndTest();
    CReplyTestDlg::EndWait();
}
