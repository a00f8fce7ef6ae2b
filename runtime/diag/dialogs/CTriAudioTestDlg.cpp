/*
 * Runs loop tests on one card picked from a list and shows passed, failed or not tested for each
 * loop. OnStart() sends either an automatic request, which ends in OnReply() or OnTimeout(), or a
 * static switch-on, which lasts until the same button is pressed again. m_idle tells whether a
 * test is under way and gates both the button and the replies. The other controls are locked
 * meanwhile, so the checkboxes and m_card still describe what was sent when the answer is judged.
 * m_selected mirrors the checkboxes, m_result feeds the result boxes, and m_tri picks captions,
 * opcode and bits for the card family.
 */
#include "runtime/diag/dialogs/CTriAudioTestDlg.h"

#include <vector>

#include <QButtonGroup>
#include <QListWidget>

#include "model/CardOpcodes.h"
#include "platform/CMessageBox.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/startup/InitPacketHelpers.h"
#include "runtime/core/threads/CDiagReplySlot.h"
#include "runtime/diag/dialogs/CDiagHelpDlg.h"
#include "runtime/diag/dialogs/CSelectTopicDlg.h"
#include "runtime/diag/dialogs/DiagTexts.h"
#include "widgets/ParentedDialog.h"

namespace {

// Item data role that holds the card index, so a selected line leads back to its card without
// parsing its text.
constexpr int kCardRole = Qt::UserRole;
constexpr int kTriHelpTopic = 4;
constexpr int kTrcHelpTopic = 3;

}  // namespace

// The TRC recorder loop uses 0x0A in an automatic request but 0x08 in a static one and in the
// reply, so the TRC bit columns can't be merged. As 0x0A contains the receive loop's 0x02, ticking
// transmit and recorder sends 0x01 | 0x0A = 0x0B, the same byte as ticking all three. The last row
// has a TRI meaning alone.
const std::array<CTriAudioTestDlg::SRow, CTriAudioTestDlg::kRowCount> CTriAudioTestDlg::kRows{{
    {"1097", "1153", "Receiver 1 Loop", 115, "Transmit Loop", 109, 0x01, 0x01, 0x01, 0x01},
    {"1098", "1154", "Receiver 2 Loop", 116, "Receive Loop", 110, 0x02, 0x02, 0x02, 0x02},
    {"1099", "1155", "Receiver 3 Loop", 117, "Log. Recorder Loop", 111, 0x04, 0x0A, 0x08, 0x08},
    {"1101", "1137", "Log. Recorder Loop", 118, nullptr, 0, 0x08, 0, 0, 0},
}};

CTriAudioTestDlg::CTriAudioTestDlg(QWidget* parent, const CDiagDialogServices& services, bool tri)
    : CReplyTestDlg(IDD, parent, services, LoopTestReplySlot, kMsgReply, kLoopReplyWaitMs), m_tri(tri) {
    setWindowTitle(tri ? QStringLiteral("TRI Audio Tests") : QStringLiteral("TRC Audio Tests"));
    m_xOffset = 0;
    m_yOffset = 20;
    const CDialogUnits units(8);
    units.SetUp(*this, 300, 200);
    AddTestGroup(this, units, "1146", tri ? "TRI Cards" : "TRC Cards", 7, 4, 170, 110);
    auto* header =
        AddTestText(this, units, "IDC_CARD_HEADER", "Channel Name  Cage/Slot Status     ", 14, 16, 156);
    header->setFont(DiagListFont());
    m_cards = AddControl<QListWidget>(this, "1148");
    m_cards->setFont(DiagListFont());
    units.Place(*m_cards, 14, 26, 156, 82);
    AddTestGroup(this, units, "IDC_TESTS", "Audio Loops", 184, 4, 109, 72);
    for (int row = 0; row < kRowCount; ++row) {
        const SRow& spec = kRows[static_cast<size_t>(row)];
        const int y = 18 + 13 * row;
        m_checks[static_cast<size_t>(row)] =
            AddTestCheck(this, units, spec.checkId, tri ? spec.triCaption : spec.trcCaption, 189, y, 86);
        m_indicators[static_cast<size_t>(row)] = AddResultBox(this, units, spec.indicatorId, 278, y);
        connect(m_checks[static_cast<size_t>(row)], &QCheckBox::clicked, this,
                [this, row] { OnRowClicked(row); });
    }
    // All four rows are built for either family and the TRC dialog hides the last. RowCount() is
    // then 3, so the loops that go by it leave the hidden row out.
    if (!tri) {
        m_checks[kRowCount - 1]->hide();
        m_indicators[kRowCount - 1]->hide();
    }
    struct SLegend {
        const char* boxId;
        const char* caption;
        int y;
        int result;
    };
    for (const SLegend& legend :
         {SLegend{"1100", "= Passed", 82, ResultPass}, SLegend{"1102", "= Failed", 95, ResultFail},
          SLegend{"1103", "= Not Tested", 108, ResultUntested}}) {
        PaintResultBox(*AddResultBox(this, units, legend.boxId, 191, legend.y), legend.result);
        AddTestText(this, units, (std::string("IDC_LEGEND_") + legend.boxId).c_str(), legend.caption, 205,
                    legend.y + 1, 60);
    }
    AddTestGroup(this, units, "IDC_TEST_MODE", "Test Mode", 7, 120, 80, 40);
    m_auto = AddTestRadio(this, units, "1184", "Auto", 14, 132, 60);
    m_static = AddTestRadio(this, units, "1185", "Static", 14, 144, 60);
    auto* modes = new QButtonGroup(this);
    modes->addButton(m_auto);
    modes->addButton(m_static);
    m_start = AddTestButton(this, units, "1149", "Start", 100, 124, 50);
    auto* explain = AddTestButton(this, units, "1150", "Explain", 156, 124, 50);
    auto* help = AddTestButton(this, units, "1151", "Help", 100, 144, 50);
    m_ok = AddTestButton(this, units, "1", "OK", 156, 144, 50);
    m_ok->setDefault(true);
    connect(m_auto, &QRadioButton::clicked, this, [this] { SetAutomatic(true); });
    connect(m_static, &QRadioButton::clicked, this, [this] { SetAutomatic(false); });
    connect(m_start, &QPushButton::clicked, this, [this] { OnStart(); });
    // Collects a topic for each row ticked at the time of the click, numbered for the card family:
    // row 0 gives 115 for a TRI and 109 for a TRC.
    connect(explain, &QPushButton::clicked, this, [this] {
        std::vector<SExplanationTopic> topics;
        for (int row = 0; row < RowCount(); ++row) {
            if (IsChecked(row)) {
                const SRow& spec = kRows[static_cast<size_t>(row)];
                topics.push_back(
                    TestTopic(*m_checks[static_cast<size_t>(row)], m_tri ? spec.triNumber : spec.trcNumber));
            }
        }
        ExplainTests(this, topics, "Please select a test or tests");
    });
    connect(help, &QPushButton::clicked, this,
            [this] { CDiagHelpDlg::Run(this, m_tri ? kTriHelpTopic : kTrcHelpTopic); });
    connect(m_ok, &QPushButton::clicked, this, [this] { done(IDOK); });

    m_auto->setChecked(true);
    // Has to be filled before ShowChecks(), which copies it into the checkboxes; automatic mode
    // thus opens with each loop ticked.
    m_selected.fill(1);
    m_result.fill(ResultUntested);
    ShowChecks();
    FillCardList();
    // Connected after the list is filled, so adding lines can't run the handler on a half-built
    // list.
    connect(m_cards, &QListWidget::currentRowChanged, this, [this] { OnCardChanged(); });
    if (m_cards->count() > 0) {
        m_cards->setCurrentRow(0);
        // Set directly as well, so m_card is right even if row 0 was already current and no signal
        // came. With an empty list it stays -1, and OnStart() refuses for want of a current item.
        m_card = m_cards->item(0)->data(kCardRole).toInt();
    }
    Repaint();
    m_services.Diagnostics().StopAudioBusTest();
    m_hold.Attach();
}

// A static loop still running must be switched off here, because the base destructor can no longer
// reach this class's EndWait() or the members it reads.
CTriAudioTestDlg::~CTriAudioTestDlg() {
    CTriAudioTestDlg::EndWait();
}

int CTriAudioTestDlg::Run(QWidget* parent, const CDiagDialogServices& services, bool tri) {
    return CMessageBox::RunModal(IDD, tri ? "TRI Audio Tests" : "TRC Audio Tests", IDOK, [&] {
        CParentedDialog<CTriAudioTestDlg> dialog(parent, services, tri);
        return dialog.Exec();
    });
}

// Cage and slot arrive counted from 0: cage 1, slot 5 prints as " 2/06". The name is cut to 13
// characters to keep the columns aligned. The status is padded to 10 but not cut, so the
// 11-character texts of StatusText() come through whole.
std::string CTriAudioTestDlg::FormatCardLine(const std::string& name, int cage, int slot,
                                             const std::string& status) {
    return FormatDiag("%-13s% 02d/%02d      %-10s", name.substr(0, 13).c_str(), cage + 1, slot + 1,
                      status.c_str());
}

// Standby is a variant of ready and is asked about for ready cards alone. A state that is neither
// ready nor off line reads as an error.
std::string CTriAudioTestDlg::StatusText(const CCardDef& card) {
    switch (card.GetCardState()) {
        case CRtCardDef::kCardReady:
            return init_helpers::IsStandbyCard(card) ? "Standby    " : "Ready      ";
        case CRtCardDef::kCardOffLine:
            return "Off Line   ";
        default:
            return "Error***** ";
    }
}

void CTriAudioTestDlg::FillCardList() {
    for (const auto& [index, card] : m_services.Cards().CardsByIndex()) {
        if (card == nullptr) {
            continue;
        }
        const int type = card->GetCardType();
        const bool listed = m_tri ? type == kCardTypeTri : (type == kCardTypeTrc || type == kCardTypeTrTel);
        if (!listed) {
            continue;
        }
        // The index packs both numbers as cage * 16 + slot: index 21 is cage 1, slot 5.
        const int cage = index / 16;
        const int slot = index % 16;
        const std::string name =
            m_services.Cards().CardNameAt(static_cast<uint16_t>(cage), static_cast<uint16_t>(slot));
        auto* item = new QListWidgetItem(
            QString::fromStdString(FormatCardLine(name, cage, slot, StatusText(*card))), m_cards);
        item->setData(kCardRole, static_cast<int>(index));
    }
}

uint8_t CTriAudioTestDlg::Opcode() const {
    return m_tri ? CardOp::TriLoopTest : CardOp::TrcLoopTest;
}

// Gives the pass bit of a row in the answer. For a TRC reply of 0x09, ticked rows 0 (0x01) and 2
// (0x08) pass, while row 1 (0x02) fails.
uint8_t CTriAudioTestDlg::ReplyBit(int row) const {
    const SRow& spec = kRows[static_cast<size_t>(row)];
    return m_tri ? spec.triBit : spec.trcReplyBit;
}

bool CTriAudioTestDlg::IsChecked(int row) const {
    return m_checks[static_cast<size_t>(row)]->isChecked();
}

// setChecked() doesn't emit clicked, so restoring the boxes from m_selected doesn't run
// OnRowClicked().
void CTriAudioTestDlg::ShowChecks() {
    for (int row = 0; row < RowCount(); ++row) {
        m_checks[static_cast<size_t>(row)]->setChecked(m_selected[static_cast<size_t>(row)] != 0);
    }
}

void CTriAudioTestDlg::Repaint() {
    for (int row = 0; row < RowCount(); ++row) {
        PaintResultBox(*m_indicators[static_cast<size_t>(row)], m_result[static_cast<size_t>(row)]);
    }
}

// The item is null when the list has no current line. Landing on the same card again returns early
// and keeps its results; for a new card the ticks carry over through m_selected.
void CTriAudioTestDlg::OnCardChanged() {
    QListWidgetItem* item = m_cards->currentItem();
    if (item == nullptr) {
        return;
    }
    const int card = item->data(kCardRole).toInt();
    if (card == m_card) {
        return;
    }
    // The results belong to the card they were taken of.
    m_card = card;
    m_result.fill(ResultUntested);
    ShowChecks();
    Repaint();
}

// In static mode the boxes act like radio buttons: ticking one clears the others and makes it
// m_staticRow. Unticking it is allowed and leaves none, which OnStart() then turns down.
void CTriAudioTestDlg::OnRowClicked(int row) {
    if (!m_automatic && IsChecked(row)) {
        for (int other = 0; other < RowCount(); ++other) {
            if (other != row) {
                m_checks[static_cast<size_t>(other)]->setChecked(false);
                m_selected[static_cast<size_t>(other)] = 0;
            }
        }
        m_staticRow = row;
    }
    m_selected[static_cast<size_t>(row)] = IsChecked(row) ? 1 : 0;
}

// Going automatic keeps the present ticks and results. Going static resets to row 0 alone, since a
// static test switches one loop at a time. Clicking Static while already static resets too, as
// clicked is emitted even without a change.
void CTriAudioTestDlg::SetAutomatic(bool automatic) {
    m_automatic = automatic;
    if (automatic) {
        return;
    }
    m_selected.fill(0);
    m_result.fill(ResultUntested);
    m_selected[0] = 1;
    m_staticRow = 0;
    ShowChecks();
    Repaint();
}

// m_start isn't among the locked controls, because it also stops a static loop. The element type
// is spelled out since the pointers are of different widget classes.
void CTriAudioTestDlg::EnableControls(bool enable) {
    for (QWidget* control : std::initializer_list<QWidget*>{m_auto, m_static, m_ok, m_cards}) {
        control->setEnabled(enable);
    }
    for (QCheckBox* check : m_checks) {
        check->setEnabled(enable);
    }
}

// On and off both go by m_card and m_staticRow, which can't change in between because the list and
// the boxes are locked. If the runtime isn't running nothing is sent, though the caller still
// changes the dialog's state.
void CTriAudioTestDlg::SendStatic(bool on) {
    if (!m_services.IsRunning()) {
        return;
    }
    const SRow& spec = kRows[static_cast<size_t>(m_staticRow)];
    m_services.Send(
        OwnCardPacket(static_cast<uint16_t>(m_card), Opcode(), CardSub::LoopTest::Static,
                      {static_cast<uint8_t>(on ? 1 : 0), m_tri ? spec.triBit : spec.trcStaticBit}));
}

void CTriAudioTestDlg::OnStart() {
    bool anyChecked = false;
    for (int row = 0; row < RowCount(); ++row) {
        anyChecked = anyChecked || IsChecked(row);
    }
    if (!anyChecked) {
        CMessageBox::Show("Please select a test or tests", kDiagMessageCaption);
        return;
    }
    QListWidgetItem* item = m_cards->currentItem();
    if (item == nullptr) {
        CMessageBox::Show("Please select a card to test", kDiagMessageCaption);
        return;
    }
    // A press during a test gets this far because the locked boxes and list still pass the checks
    // above. It stops a static loop; in automatic mode it does nothing, and the run ends by reply
    // or timeout.
    if (!m_idle) {
        if (!m_automatic) {
            SendStatic(false);
            m_idle = true;
            m_start->setText(QStringLiteral("Start"));
            EnableControls(true);
        }
        return;
    }
    m_card = item->data(kCardRole).toInt();
    m_idle = false;
    EnableControls(false);
    if (m_automatic) {
        // Suspended before the request leaves; OnReply() and OnTimeout() each resume it.
        m_hold.Suspend();
        m_start->setText(QStringLiteral("Wait "));
        if (m_services.IsRunning()) {
            // The ticked loops are merged into one byte: receivers 1 and 3 of a TRI give 0x01 |
            // 0x04 = 0x05.
            uint8_t bits = 0;
            for (int row = 0; row < RowCount(); ++row) {
                const SRow& spec = kRows[static_cast<size_t>(row)];
                bits = static_cast<uint8_t>(
                    bits | (IsChecked(row) ? (m_tri ? spec.triBit : spec.trcAutomaticBit) : 0));
            }
            m_services.Send(
                OwnCardPacket(static_cast<uint16_t>(m_card), Opcode(), CardSub::LoopTest::Automatic, {bits}));
        }
        // Started even if nothing was sent, so the wait still ends and the ticked loops come out
        // as failed.
        m_timer.start();
    } else {
        // A ticked row is sure to be found, as an empty choice was refused above.
        for (int row = 0; row < RowCount(); ++row) {
            if (IsChecked(row)) {
                m_staticRow = row;
                break;
            }
        }
        m_start->setText(QStringLiteral("Stop "));
        SendStatic(true);
    }
}

void CTriAudioTestDlg::OnReply() {
    // An answer arriving after the timeout or during a static test belongs to no automatic run and
    // is dropped.
    if (m_idle || !m_automatic) {
        return;
    }
    std::array<uint8_t, CDiagReplySlot::kMaxPacket> packet{};
    const size_t size = LoopTestReplySlot.GetPacket(packet);
    // Only the tested card's answer to this kind of loop test, with its
    // result byte, counts.
    if (size <= CardPacket::kHeaderSize || CardPacket::Length(packet) < 1 ||
        (CardPacket::Source(packet) & kCardIndexMask) != m_card || CardPacket::Opcode(packet) != Opcode() ||
        CardPacket::SubType(packet) != CardSub::LoopTest::Reply) {
        return;
    }
    // The size and length tests above guarantee that this byte exists. A rejected packet leaves
    // the timer running, so the right answer can still arrive in time.
    const uint8_t passed = packet[CardPacket::kHeaderSize];
    m_timer.stop();
    m_hold.Resume();
    // An unticked loop stays untested whatever its bit says; for a ticked one a clear bit is a
    // failure.
    for (int row = 0; row < RowCount(); ++row) {
        const auto at = static_cast<size_t>(row);
        m_selected[at] = IsChecked(row) ? 1 : 0;
        m_result[at] =
            !IsChecked(row) ? ResultUntested : ((passed & ReplyBit(row)) != 0 ? ResultPass : ResultFail);
    }
    m_idle = true;
    m_start->setText(QStringLiteral("Start"));
    EnableControls(true);
    ShowChecks();
    Repaint();
}

// Silence fails each ticked loop and leaves the others untested. With m_idle true again, OnReply()
// drops a late packet.
void CTriAudioTestDlg::OnTimeout() {
    m_timer.stop();
    for (int row = 0; row < RowCount(); ++row) {
        const auto at = static_cast<size_t>(row);
        m_selected[at] = IsChecked(row) ? 1 : 0;
        m_result[at] = IsChecked(row) ? ResultFail : ResultUntested;
    }
    m_idle = true;
    m_start->setText(QStringLiteral("Start"));
    ShowChecks();
    Repaint();
    EnableControls(true);
    m_hold.Resume();
}

void CTriAudioTestDlg::EndWait() {
    // A static loop stays switched on at the card until it is told.
    if (!m_idle && !m_automatic) {
        SendStatic(false);
    }
    // Keeps a repeated call, such as the destructor's, from sending the off packet again.
    m_idle = true;
    CReplyTestDlg::EndWait();
}
