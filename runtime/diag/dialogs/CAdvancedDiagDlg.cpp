/*
 * Shows the cards with their state and software revision, and starts the card operations, tests
 * and system functions from its buttons. The constructor builds the controls from tables,
 * AddButtons connects them by object name, and FillCardList fills the rows, each carrying a
 * pointer to its card. A card operation first calls GetSelection, which turns the selected rows
 * into m_selection, then sends packets and updates the card states, and refills the list if the
 * dialog stays open. The result given to done tells the caller how to go on: OK, Cancel, closed,
 * to Windows or design mode.
 */
#include "runtime/diag/dialogs/CAdvancedDiagDlg.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>

#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "model/CardOpcodes.h"
#include "platform/CMessageBox.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/device/CFunctionHndlr.h"
#include "runtime/core/startup/InitPacketHelpers.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/bkgnd/CBkGndDiagThread.h"
#include "runtime/diag/dialogs/CDiagHelpDlg.h"
#include "runtime/diag/dialogs/CDiagSettingsDlg.h"
#include "runtime/diag/dialogs/CErrorHistoryDlg.h"
#include "runtime/diag/dialogs/CPasswordDlg.h"
#include "runtime/diag/dialogs/CProgramFileXferDlg.h"
#include "runtime/diag/dialogs/CT1LinkTestDlg.h"
#include "runtime/diag/dialogs/CardOnLinePacket.h"
#include "runtime/diag/dialogs/DiagTexts.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

namespace {

// The item data role under which a list row keeps the address of its card.
constexpr int kCardRole = Qt::UserRole;
constexpr int kT1TimerId = 2;
// The wait after stopping the audio bus test before the program goes.
constexpr std::chrono::milliseconds kBusTestStopWait{250};

// One button: `id` becomes the object name by which AddButtons finds it again, and the position
// and width are in dialog units. The height is the same for all and is set where the button is
// placed.
struct SButton {
    const char* id;
    const char* caption;
    int x;
    int y;
    int cx;
};

// The card operations beside the list.
constexpr std::array<SButton, 7> kCardButtons{{{"1050", "Reset Card", 336, 24, 70},
                                               {"1051", "Off Line", 336, 42, 70},
                                               {"1054", "On Line", 336, 60, 70},
                                               {"1052", "Download", 336, 78, 70},
                                               {"1053", "Select All", 336, 96, 70},
                                               {"1280", "Unselect All", 336, 114, 70},
                                               {"1279", "Refresh", 336, 132, 70}}};
constexpr std::array<SButton, 10> kSystemButtons{{{"1007", "Set Time", 14, 170, 48},
                                                  {"1008", "Password", 65, 170, 48},
                                                  {"1010", "Settings", 116, 170, 48},
                                                  {"1009", "TRC Tests", 167, 170, 48},
                                                  {"1049", "TRI Tests", 218, 170, 48},
                                                  {"1055", "QPL Tests", 14, 190, 48},
                                                  {"1056", "QTI Tests", 65, 190, 48},
                                                  {"1013", "To Windows", 116, 190, 48},
                                                  {"1014", "Design Mode", 167, 190, 48},
                                                  {"1265", "File XFER", 218, 190, 48}}};
constexpr std::array<SButton, 3> kLocalButtons{{{"1012", "Test Tones", 288, 170, 56},
                                                {"1015", "T1 Test", 350, 170, 56},
                                                {"1016", "Audio Tests", 288, 190, 56}}};
constexpr std::array<SButton, 5> kOtherButtons{{{"1011", "History", 14, 222, 56},
                                                {"9", "Help", 90, 222, 56},
                                                {"1264", "Statistics", 166, 222, 56},
                                                {"1312", "Ring Sounds", 242, 222, 56},
                                                {"1", "OK", 350, 222, 56}}};

}  // namespace

CAdvancedDiagDlg::CAdvancedDiagDlg(QWidget* parent, const CDiagDialogServices& services)
    : CDialogBase(IDD, parent), m_services(services) {
    setWindowTitle(QStringLiteral("Advanced Diagnostics"));
    const CDialogUnits units(8);
    units.SetUp(*this, 420, 246);

    auto* cardGroup = AddControl<QGroupBox>(this, "IDC_CARD_GROUP", QStringLiteral("QEL Card Operations"));
    units.Place(*cardGroup, 7, 4, 406, 150);
    auto* header = AddControl<QLabel>(
        this, "1048", QStringLiteral("Type Channel Name  Cage/Slot Status    Version Latest "));
    header->setFont(DiagListFont());
    units.Place(*header, 14, 14, 316, 9);
    m_cards = AddControl<QListWidget>(this, "1020");
    m_cards->setFont(DiagListFont());
    // In this mode a click toggles a row and leaves the others selected, so several cards can be
    // picked without a modifier key.
    m_cards->setSelectionMode(QAbstractItemView::MultiSelection);
    units.Place(*m_cards, 14, 24, 316, 124);

    auto* systemGroup = AddControl<QGroupBox>(this, "IDC_SYSTEM_GROUP", QStringLiteral("System Control"));
    units.Place(*systemGroup, 7, 158, 266, 52);
    auto* localGroup = AddControl<QGroupBox>(this, "IDC_LOCAL_GROUP", QStringLiteral("Local Diagnostics"));
    units.Place(*localGroup, 280, 158, 133, 52);
    auto place = [&](const SButton& spec) {
        auto* button = AddControl<QPushButton>(this, spec.id, QString::fromLatin1(spec.caption));
        // Push buttons in a dialog are auto-default by default, and Enter would press the one with
        // the focus. With that off, OK remains the default button set in AddButtons.
        button->setAutoDefault(false);
        units.Place(*button, spec.x, spec.y, spec.cx, 16);
        return button;
    };
    for (const SButton& spec : kCardButtons) {
        place(spec);
    }
    for (const SButton& spec : kSystemButtons) {
        place(spec);
    }
    for (const SButton& spec : kLocalButtons) {
        place(spec);
    }
    for (const SButton& spec : kOtherButtons) {
        place(spec);
    }
    // Has to follow the placing of the buttons, because it looks each of them up by name and uses
    // OK without a null check.
    AddButtons();
    FillCardList();
}

void CAdvancedDiagDlg::AddButtons() {
    // Connects the click of the named button. The dialog is the context object, so the connection
    // ends with it and the captured `this` is not used afterwards.
    auto on = [this](const char* id, auto handler) {
        auto* button = findChild<QPushButton*>(QLatin1String(id));
        connect(button, &QPushButton::clicked, this, handler);
    };
    auto* ok = findChild<QPushButton*>(QStringLiteral("1"));
    ok->setDefault(true);
    on("1050", [this] { OnResetCard(); });
    on("1051", [this] { OnOffLine(); });
    on("1054", [this] { OnOnLine(); });
    on("1052", [this] { OnDownload(); });
    on("1053", [this] { m_cards->selectAll(); });
    on("1280", [this] { m_cards->clearSelection(); });
    on("1279", [this] { FillCardList(); });
    on("1007", [this] { m_services.Host().ShowSetDateTime(this); });
    on("1008", [this] { OnChangePassword(); });
    on("1009", [this] { m_services.Tests().ShowLoopTests(this, CDiagTestDialogs::kTrc); });
    on("1049", [this] { m_services.Tests().ShowLoopTests(this, CDiagTestDialogs::kTri); });
    on("1055", [this] { m_services.Tests().ShowLineTests(this, CDiagTestDialogs::kQpl); });
    on("1056", [this] { m_services.Tests().ShowLineTests(this, CDiagTestDialogs::kQti); });
    on("1013", [this] { ExitWith("Are you sure you wish to exit to Windows?", kResultToWindows); });
    on("1014", [this] {
        ExitWith("Are you sure you want to exit the program and go to Design Mode?", kResultDesignMode);
    });
    on("1010", [this] { CDiagSettingsDlg::Run(this, m_services); });
    on("1011", [this] { CErrorHistoryDlg::Run(this, m_services); });
    on("1265", [this] { CProgramFileXferDlg::Run(this, m_services); });
    on("1015", [this] { CT1LinkTestDlg::Run(this, m_services, kT1TimerId); });
    on("9", [this] { CDiagHelpDlg::Run(this, CDiagHelpDlg::kAdvancedDiagnosticsTopic); });
    on("1012", [this] { m_services.Tests().ShowToneTests(this); });
    on("1016", [this] { m_services.Tests().ShowAudioTests(this, m_services.IsCam()); });
    on("1264", [this] { OnStatistics(); });
    on("1312", [this] { m_services.Host().ShowRingTest(this); });
    on("1", [this] {
        m_services.Log().ReevaluateAlarm();
        done(IDOK);
    });
}

int CAdvancedDiagDlg::Run(QWidget* parent, const CDiagDialogServices& services) {
    return CMessageBox::RunModal(IDD, "Advanced Diagnostics", IDOK, [&] {
        CParentedDialog<CAdvancedDiagDlg> dialog(parent, services);
        return dialog.Exec();
    });
}

void CAdvancedDiagDlg::reject() {
    // No Cancel of its own: Escape ends it as Cancel.
    done(IDCANCEL);
}

// Cuts the type to 3 and the name to 13 characters so that long texts can't shift the columns
// under the header. Cage and slot are counted from 0 inside and shown from 1: cage 0, slot 4
// appears as 1/05.
std::string CAdvancedDiagDlg::FormatCardLine(const SCardLine& line) {
    return FormatDiag("%-3s  %-13s% 02d/%02d      %-10s%-8s%-7s", line.type.substr(0, 3).c_str(),
                      line.name.substr(0, 13).c_str(), line.cage + 1, line.slot + 1, line.status.c_str(),
                      line.revision.c_str(), line.latest.c_str());
}

// In demo mode and during PIC logon the state of the position decides, and the card's own state is
// not looked at. Otherwise a ready card is told apart as standby or active, and a state not named
// here is shown as an error.
std::string CAdvancedDiagDlg::StatusText(const CCardDef& card) const {
    const int state = m_services.State().GetState();
    if (state == PS_DEMO_MODE || state == PS_PIC_LOGON) {
        return "Not Ready  ";
    }
    switch (card.GetCardState()) {
        case CRtCardDef::kCardReady:
            return init_helpers::IsStandbyCard(card) ? "Standby    " : "Ready      ";
        case CRtCardDef::kCardOffLine:
            return "Off Line   ";
        case CRtCardDef::kCardReset:
            return "Reset      ";
        default:
            return "Error***** ";
    }
}

// With `localCic` the row stands for this position's own CIC: type and latest revision are then
// looked up as a CIC, or as a CAM if the position is one, whatever type the card object reports.
CAdvancedDiagDlg::SCardLine CAdvancedDiagDlg::CardLine(const CCardDef& card, int cage, int slot,
                                                       bool localCic) const {
    SCardLine line;
    const bool cam = localCic && m_services.IsCam();
    line.type = cam ? "CAM" : CardTypeShortName(localCic ? kCardTypeCic : card.GetCardType());
    line.name = m_services.Cards().CardNameAt(static_cast<uint16_t>(cage), static_cast<uint16_t>(slot));
    line.cage = cage;
    line.slot = slot;
    line.status = StatusText(card);
    line.revision = card.GetSoftwareRevision();
    if (line.revision.empty()) {
        line.revision = "   ";
    }
    if (cam) {
        line.latest = m_services.State().GetLatestCamRevision();
    } else {
        // The revision is a fixed array of 4 characters that may fill it without a terminating
        // null, so the length is bounded by the array size.
        const std::array<char, 4> latest =
            m_services.State().GetLatestRevision(localCic ? kCardTypeCic : card.GetCardType());
        line.latest = std::string(latest.data(), strnlen(latest.data(), latest.size()));
    }
    if (line.latest.empty()) {
        line.latest = "???";
    }
    return line;
}

// Rebuilds all rows, which also drops the selection. The table is walked by cage and slot to get
// the rows in that order; places without a card are left out.
void CAdvancedDiagDlg::FillCardList() {
    m_cards->clear();
    CCardTable& cards = m_services.Cards();
    const int cageCount = cards.m_qelInfo.m_wCageCount;
    auto add = [this](const SCardLine& line, CCardDef* card) {
        auto* item = new QListWidgetItem(QString::fromStdString(FormatCardLine(line)), m_cards);
        item->setData(kCardRole, QVariant::fromValue(reinterpret_cast<quintptr>(card)));
    };
    for (int cage = 0; cage < cageCount; ++cage) {
        for (int slot = 0; slot < 16; ++slot) {
            // Each cage has 16 slots, so cage 2, slot 3 is card index 35.
            const auto found = cards.CardsByIndex().find(static_cast<uint16_t>(cage * 16 + slot));
            if (found != cards.CardsByIndex().end() && found->second != nullptr) {
                add(CardLine(*found->second, cage, slot, false), found->second);
            }
        }
    }
    // The local CIC is not taken from the card table; it gets the last row, at the cage and slot
    // of this position's own card. For own index 35 these are 35 / 16 = 2 and 35 % 16 = 3. While
    // the position is not running, index 0 is used.
    CRtLocalCicInfo& local = m_services.Runtime().LocalCicInfo();
    const uint16_t own = m_services.IsRunning() ? m_services.State().GetOwnCardIndex() : 0;
    add(CardLine(local, own / 16, own % 16, true), &local);
}

// Compares addresses only and never reads the card, so a null pointer is allowed and gives false.
bool CAdvancedDiagDlg::IsLocalCic(const CCardDef* card) const {
    return card == &m_services.Runtime().LocalCicInfo();
}

// Fills m_selection anew from the list, in row order, and tells the user when nothing is selected.
// The handlers must call it first and stop on false, since m_selection otherwise holds the rows of
// an earlier operation.
bool CAdvancedDiagDlg::GetSelection() {
    m_selection.clear();
    for (int row = 0; row < m_cards->count(); ++row) {
        QListWidgetItem* item = m_cards->item(row);
        if (item->isSelected()) {
            m_selection.push_back(
                {row, reinterpret_cast<CCardDef*>(item->data(kCardRole).value<quintptr>())});
        }
    }
    if (m_selection.empty()) {
        CMessageBox::Show("Please select a card or cards first", kDiagMessageCaption);
        return false;
    }
    return true;
}

// Resets the selected cards in one of two ways. The own CIC or PIC must be selected alone and has
// this position initialised again, which closes the dialog; other cards are each sent a reset and
// the dialog stays open.
void CAdvancedDiagDlg::OnResetCard() {
    if (!GetSelection()) {
        return;
    }
    bool ownCic = false;
    bool ownPic = false;
    uint16_t target = 0;
    const uint16_t ownIndex = m_services.State().GetOwnCardIndex();
    // The whole selection is looked through before anything is sent, so a refusal below leaves
    // every card untouched. `target` keeps the last match, which is enough because it is used only
    // when a single row is selected.
    for (const SCardSelection& selected : m_selection) {
        if (IsLocalCic(selected.card)) {
            ownCic = true;
            target = kAddrLocalCic;
        } else if (selected.card != nullptr && selected.card->m_card.CardIndex() == ownIndex) {
            ownPic = true;
            target = static_cast<uint16_t>(ownIndex);
        }
    }
    if (ownCic && m_services.IsCam()) {
        CMessageBox::Show("Cannot reset the CAM", kDiagMessageCaption);
        return;
    }
    if (ownCic || ownPic) {
        if (m_selection.size() > 1) {
            CMessageBox::Show(
                "The CIC or the PIC for this position must be selected individually for the Reset function",
                kDiagMessageCaption);
            return;
        }
        if (CMessageBox::Show("Resetting the CIC or the position's PIC will cause this position to be "
                              "re-initialized. Is this what you want?",
                              kDiagMessageCaption, MessageButtons::OkCancel, MessageIcon::Question) != IDOK) {
            return;
        }
        // Supervision is suspended before the reset is sent and resumed only after
        // RestartInitialisation has returned, so that it does not run on while the own card is
        // being reset.
        m_services.Diagnostics().SuspendSupervision();
        m_services.Send(OwnCardPacket(target, CardOp::CardReset, 0, 0));
        m_services.Host().ShowProgressBox(this, "Waiting for cards to reset...");
        m_services.Host().RestartInitialisation();
        m_services.Diagnostics().ResumeSupervision();
        // The caller gets kResultClosed rather than OK or Cancel, and the list is not refilled.
        done(kResultClosed);
        return;
    }
    for (const SCardSelection& selected : m_selection) {
        if (selected.card == nullptr) {
            continue;
        }
        m_services.Send(
            OwnCardPacket(static_cast<uint16_t>(selected.card->m_card.CardIndex()), CardOp::CardReset, 0, 0));
        // The state is set here without waiting for an answer from the card, so the refilled list
        // shows Reset at once. The startup state and the in-service mark are taken back with it.
        selected.card->SetCardState(CRtCardDef::kCardReset);
        selected.card->SetStartupState(0);
        selected.card->SetInService(0);
    }
    if (m_services.IsActingScp() && m_services.State().IsCardPollingEnabled() == 0) {
        // Without polling nobody notices the cards' reset: initialisation
        // mode 2 has the running start-up log them on and configure them.
        m_services.Host().ShowProgressBox(this, "Waiting for cards to reset...");
        m_services.State().SetInitMode(2);
    }
    FillCardList();
}

void CAdvancedDiagDlg::SendOnOffLine(const CCardDef& card, uint16_t index, bool online) {
    m_services.Send(CardOnOffLinePacket(card.GetCardType(), index, online));
}

// Takes the selected cards off line one by one. The CIC and PICs are refused with a message each,
// but the rest of the selection is still handled.
void CAdvancedDiagDlg::OnOffLine() {
    if (!GetSelection()) {
        return;
    }
    bool changed = false;
    for (const SCardSelection& selected : m_selection) {
        if (IsLocalCic(selected.card)) {
            CMessageBox::Show("Cannot take the CIC off line", kDiagMessageCaption);
            continue;
        }
        if (selected.card == nullptr) {
            break;
        }
        if (selected.card->GetCardType() == kCardTypePic) {
            CMessageBox::Show("Cannot take a PIC off line", kDiagMessageCaption);
            continue;
        }
        const auto index = static_cast<uint16_t>(selected.card->m_card.CardIndex());
        SendOnOffLine(*selected.card, index, false);
        selected.card->SetCardState(CRtCardDef::kCardOffLine);
        // Only the acting SCP tells its diagnostics thread. The message carries the card's address
        // as a number, so the card object has to outlive the handling of the message.
        if (m_services.IsActingScp()) {
            m_services.Diagnostics().PostThreadMessage(CBkGndDiagThread::kMsgCardOffLine, index,
                                                       reinterpret_cast<intptr_t>(selected.card));
        }
        changed = true;
    }
    // The list is refilled once after the loop, and not at all if every card was refused, which
    // keeps the user's selection.
    if (changed) {
        FillCardList();
    }
}

// The counterpart of OnOffLine. The CIC and PICs can't be taken off line here, so they are passed
// over without a message.
void CAdvancedDiagDlg::OnOnLine() {
    if (!GetSelection()) {
        return;
    }
    bool changed = false;
    for (const SCardSelection& selected : m_selection) {
        if (selected.card == nullptr || IsLocalCic(selected.card) ||
            selected.card->GetCardType() == kCardTypePic) {
            continue;
        }
        // Only the low 12 bits of the card index are used for both the packet and the thread
        // message: 0x1023 becomes 0x023.
        const auto index = static_cast<uint16_t>(selected.card->m_card.CardIndex() & 0x0FFF);
        SendOnOffLine(*selected.card, index, true);
        selected.card->SetCardState(CRtCardDef::kCardReady);
        if (m_services.IsActingScp()) {
            m_services.Diagnostics().PostThreadMessage(CBkGndDiagThread::kMsgCardOnLine, index,
                                                       reinterpret_cast<intptr_t>(selected.card));
        }
        changed = true;
    }
    if (changed) {
        FillCardList();
    }
}

// Checks the selection and hands it to the download dialog. The CIC or PIC of this position may be
// downloaded alone but not together with other cards, and a CAM not at all.
void CAdvancedDiagDlg::OnDownload() {
    if (!GetSelection()) {
        return;
    }
    const uint16_t ownIndex = m_services.State().GetOwnCardIndex();
    if (m_selection.size() == 1) {
        if (IsLocalCic(m_selection.front().card) && m_services.IsCam()) {
            CMessageBox::Show("Cannot download software to the CAM", kDiagMessageCaption);
            return;
        }
    } else {
        for (const SCardSelection& selected : m_selection) {
            if (IsLocalCic(selected.card) && m_services.IsCam()) {
                CMessageBox::Show("Cannot download software to the CAM", kDiagMessageCaption);
                return;
            }
            // A PIC is refused only if its index is this position's own; PICs of other positions
            // may be part of a larger selection.
            if (IsLocalCic(selected.card) ||
                (selected.card != nullptr && selected.card->GetCardType() == kCardTypePic &&
                 selected.card->m_card.CardIndex() == ownIndex)) {
                CMessageBox::Show("The CIC and PIC of this position must be programmed separately",
                                  kDiagMessageCaption);
                return;
            }
            if (selected.card == nullptr) {
                return;
            }
        }
    }
    // If the download dialog ends with kResultClosed, this dialog closes with the same result, so
    // the caller sees it too. Any other result leaves it open.
    if (m_services.Tests().ShowSoftwareDownload(this, m_selection) == kResultClosed) {
        done(kResultClosed);
    }
}

// Asks for the new password twice and puts it to use only if both entries agree. Cancelling any
// question ends the change silently; an empty entry or a mismatch is told to the user, who has to
// start again.
void CAdvancedDiagDlg::OnChangePassword() {
    if (CMessageBox::Show("Are you sure you want to change the password?", kDiagMessageCaption,
                          MessageButtons::OkCancel, MessageIcon::Question) != IDOK) {
        return;
    }
    const std::optional<std::string> first = CPasswordDlg::Ask(this, QStringLiteral("Enter New Password"));
    if (!first) {
        return;
    }
    if (first->empty()) {
        CMessageBox::Show("Password not entered", kDiagMessageCaption);
        return;
    }
    const std::optional<std::string> second =
        CPasswordDlg::Ask(this, QStringLiteral("Enter New Password Again"));
    if (!second) {
        return;
    }
    if (*first != *second) {
        CMessageBox::Show("Passwords do not agree, please try again", kDiagMessageCaption);
        return;
    }
    // The password is kept as a fixed block of kDiagPasswordSize bytes. A shorter entry is filled
    // up with zeros, and of a longer one only the first kDiagPasswordSize bytes are copied.
    std::array<uint8_t, CPositionState::kDiagPasswordSize> password{};
    std::copy_n(first->begin(), std::min(first->size(), password.size()), password.begin());
    CPositionState& state = m_services.State();
    // The password takes effect before it is saved. A failed save is reported but doesn't undo it,
    // and the other positions are still told below.
    state.SetDiagPassword(password);
    if (state.SaveDiagSettings() == 0) {
        CMessageBox::Show(
            "The new password is in use but could not be saved; it will be lost when the "
            "program starts again.",
            kDiagMessageCaption, MessageButtons::Ok, MessageIcon::Error);
    }
    // Only a running position passes the change on: the settings through the broadcast, which a
    // later step of the diagnostics thread serves, and the password in a packet sent from here.
    if (m_services.IsRunning()) {
        m_services.Diagnostics().RequestSettingsBroadcast();
        const auto stored = state.GetDiagPassword();
        CCardPacket packet =
            OwnCardPacket(kAddrAllPositions, CardOp::Password, 0, CPositionState::kDiagPasswordSize);
        for (size_t i = 0; i < stored.size(); ++i) {
            packet.PutByte(i, stored[i]);
        }
        m_services.Send(packet);
    }
}

// Quiets the diagnostics while the statistics or the encoder history are shown. The acting SCP
// switches the settings off for all positions and restores them afterwards; another position only
// suspends its own supervision.
void CAdvancedDiagDlg::OnStatistics() {
    CPositionState& state = m_services.State();
    const bool acting = m_services.IsActingScp();
    // Copied before anything changes, since the acting SCP overwrites the stored settings with
    // zeros and needs the old values to put them back.
    const auto saved = state.GetDiagSettings();
    if (acting) {
        // Every position stops its card tests while the statistics are read.
        const std::array<uint8_t, CPositionState::kDiagSettingsSize> off{};
        state.SetDiagSettings(off);
        m_services.Diagnostics().RequestSettingsBroadcast();
    } else {
        m_services.Diagnostics().SuspendSupervision();
    }
    switch (m_services.Host().ShowChoice(this)) {
        case CDiagDialogHost::kChoiceStatistics:
            m_services.Host().ShowStatistics(this);
            break;
        case CDiagDialogHost::kChoiceEncoderHistory:
            m_services.Host().ShowEncoderHistory(this);
            break;
        // Any other answer shows nothing, but still passes through the restoring steps below.
        default:
            break;
    }
    if (acting) {
        // Restoring the local copy is not enough, as the other positions received the zeros. A
        // second broadcast has to carry the old settings to them.
        state.SetDiagSettings(saved);
        m_services.Diagnostics().RequestSettingsBroadcast();
    }
    m_services.Diagnostics().ResumeSupervision();
}

// Ends the dialog with `result` once the user has confirmed; otherwise the dialog stays open and
// nothing has changed.
void CAdvancedDiagDlg::ExitWith(const char* question, int result) {
    if (CMessageBox::Show(question, kDiagMessageCaption, MessageButtons::OkCancel, MessageIcon::Question) !=
        IDOK) {
        return;
    }
    if (m_services.IsRunning() && m_services.State().IsAudioBusTestEnabled() != 0) {
        m_services.Diagnostics().StopAudioBusTest();
        // A local event loop bridges the wait, so the window goes on handling events for the 250
        // ms instead of freezing as it would in a sleep. The dialog ends only after that, which
        // gives the stop request time to take effect.
        QEventLoop wait;
        QTimer::singleShot(kBusTestStopWait, &wait, &QEventLoop::quit);
        wait.exec();
    }
    done(result);
}
