/*
 * Loads new software into the selected cards, one after another. StartCard finds the next usable
 * card, reads its files and has its flash erased; from then on OnReply drives the work, sending
 * one batch for each acknowledgement until the card reports completion. OnReplyTimer ends a step
 * that stays unanswered. Success and failure both go through FinishCard, which resets the card and
 * starts the next one or calls FinishRun. m_phase tells which answers count at the moment, and
 * ShowCard sets the type, address and format that the other steps use. RestoreAll undoes what the
 * run changed in the rest of the system.
 */
#include "runtime/diag/dialogs/CSoftwareDownloadDlg.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "model/CardOpcodes.h"
#include "model/cards/CCardDef.h"
#include "platform/CMessageBox.h"
#include "platform/CRootFolder.h"
#include "platform/CTime.h"
#include "platform/CardPacket.h"
#include "platform/ContainedPath.h"
#include "platform/FileSystem.h"
#include "runtime/core/app/CPositionRuntime.h"
#include "runtime/core/threads/CDiagReplySlot.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/bkgnd/CDiagWindowEvent.h"
#include "runtime/diag/dialogs/CardOnLinePacket.h"
#include "runtime/diag/dialogs/DiagTexts.h"
#include "widgets/AddControl.h"
#include "widgets/CDialogUnits.h"
#include "widgets/ParentedDialog.h"

namespace {

// The address that stands for the position's own PIC during a load. TargetAddress chooses it, and
// FromCurrentCard accepts it as a source.
constexpr uint16_t kOwnPic = 0xFFFD;
constexpr int kEraseProgressRange = 32;

constexpr uint8_t kBankMain = 1;
constexpr uint8_t kBankSecond = 0;

QLineEdit* AddField(QWidget* dialog, const CDialogUnits& units, const char* id, const char* caption, int x,
                    int y, int width) {
    // The caption sits ten units above the box, so y must leave room for it. A null caption adds
    // the box alone.
    if (caption != nullptr) {
        auto* label = AddControl<QLabel>(dialog, (std::string("IDC_LABEL_") + id).c_str(),
                                         QString::fromLatin1(caption));
        units.Place(*label, x, y - 10, width + 10, 9);
    }
    auto* edit = AddControl<QLineEdit>(dialog, id);
    edit->setReadOnly(true);
    units.Place(*edit, x, y, width, 13);
    return edit;
}

std::string Trimmed(std::string text) {
    // Only spaces at the end are removed; a text of nothing but spaces becomes empty.
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

}  // namespace

// The selection is copied, but the card pointers in it are not, so the cards must outlive the
// dialog.
CSoftwareDownloadDlg::CSoftwareDownloadDlg(QWidget* parent, const CDiagDialogServices& services,
                                           std::span<const SCardSelection> cards, STimings timings)
    : CDialogBase(IDD, parent),
      m_services(services),
      m_cards(cards.begin(), cards.end()),
      m_timings(timings) {
    setWindowTitle(QStringLiteral("Software Download"));
    const CDialogUnits units(8);
    units.SetUp(*this, 282, 134);
    AddField(this, units, "1197", "Card", 7, 17, 24);
    AddField(this, units, "1198", "of", 37, 17, 24);
    AddField(this, units, "1201", "Card Type", 67, 17, 40);
    AddField(this, units, "1004", "Cage", 113, 17, 24);
    AddField(this, units, "1006", "Slot", 143, 17, 24);
    AddField(this, units, "1005", "Channel Name", 173, 17, 102);
    AddField(this, units, "1007", "New", 7, 47, 36);
    AddField(this, units, "1008", "Current", 49, 47, 36);
    m_records = AddField(this, units, "1009", "Records Sent", 113, 47, 54);
    AddField(this, units, "1010", "of", 173, 47, 54)->setText(QStringLiteral("4096"));
    m_status = AddControl<QLabel>(this, "1260");
    units.Place(*m_status, 7, 72, 268, 12);
    m_progress = AddControl<QProgressBar>(this, "1206");
    m_progress->setTextVisible(false);
    units.Place(*m_progress, 7, 88, 268, 14);
    m_start = AddControl<QPushButton>(this, "1195", QStringLiteral("Start"));
    m_start->setDefault(true);
    units.Place(*m_start, 78, 112, 50, 15);
    m_cancel = AddControl<QPushButton>(this, "1210", QStringLiteral("Cancel"));
    units.Place(*m_cancel, 154, 112, 50, 15);
    connect(m_start, &QPushButton::clicked, this, [this] { OnStartStop(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancel(); });

    // m_timer limits the wait for a card's answer. m_settle only delays the first erase after the
    // card tests were stopped.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { OnReplyTimer(); });
    m_settle.setSingleShot(true);
    connect(&m_settle, &QTimer::timeout, this, [this] { TakeOffLineAndErase(); });

    // Replies stored before this dialog opened are not for it.
    m_repliesTaken = DownloadReplySlot.StoredCount();
    // The count above is read before the window is attached, so a reply stored from here on counts
    // as new.
    DownloadReplySlot.SetWindow(this);
    m_attached = true;
    ShowCard();
}

CSoftwareDownloadDlg::~CSoftwareDownloadDlg() {
    RestoreAll();
}

int CSoftwareDownloadDlg::Run(QWidget* parent, const CDiagDialogServices& services,
                              std::span<const SCardSelection> cards) {
    return CMessageBox::RunModal(IDD, "Software Download", kResultCancel, [&] {
        CParentedDialog<CSoftwareDownloadDlg> dialog(parent, services, cards);
        return dialog.Exec();
    });
}

// OnReply passes the sub type of a refused step straight in, so these kinds must keep the same
// numbers as the reply sub types. An unknown kind gives an empty text.
const char* CSoftwareDownloadDlg::FailureText(int kind) {
    switch (kind) {
        case kFailPrepare:
            return "Card did not respond to prepare for down load";
        case kFailAcknowledge:
            return "Card did not acknowledge code record";
        case kFailNak:
            return "Card send NAK for record";
        case kFailMainErase:
            return "Card could not erase main segment of flash";
        case kFailBootErase:
            return "Card could not erase boot segment of flash";
        case kFailPastEnd:
            return "Read past end of file";
        default:
            return "";
    }
}

// The local CIC is recognised by the address of its one object, so a copy of that card would not
// match. Null gives false.
bool CSoftwareDownloadDlg::IsLocalCic(const CCardDef* card) const {
    return card == &m_services.Runtime().LocalCicInfo();
}

bool CSoftwareDownloadDlg::IsOwnPic(const CCardDef* card) const {
    return card != nullptr && card->GetCardType() == kCardTypePic &&
           (card->m_card.CardIndex() & kCardIndexMask) == m_services.State().GetOwnCardIndex();
}

void CSoftwareDownloadDlg::SetStatus(const char* text) {
    m_status->setText(QString::fromLatin1(text));
}

void CSoftwareDownloadDlg::SendPacket(const CCardPacket& packet) {
    m_services.Send(packet);
}

// Does more than display: it sets m_cardType, m_address, m_format and m_fileNames, which loading
// and sending rely on. It must run after each change of m_index, as NextCard does.
void CSoftwareDownloadDlg::ShowCard() {
    auto field = [this](const char* id, const std::string& text) {
        // The id must be one given to AddField, because findChild returns null for an unknown
        // name.
        findChild<QLineEdit*>(QLatin1String(id))->setText(QString::fromStdString(text));
    };
    field("1197", std::to_string(m_index + 1));
    field("1198", std::to_string(m_cards.size()));
    const CCardDef* card = m_index < m_cards.size() ? m_cards[m_index].card : nullptr;
    const bool localCic = IsLocalCic(card);
    m_cardType = localCic ? int{kCardTypeCic} : (card != nullptr ? card->GetCardType() : 0);
    // The local CIC takes the position's own card index instead of the one stored in its card
    // object.
    m_address = localCic
                    ? m_services.State().GetOwnCardIndex()
                    : static_cast<uint16_t>(card != nullptr ? card->m_card.CardIndex() & kCardIndexMask : 0);
    field("1201", localCic ? std::string("CIC") : Trimmed(CardTypeShortName(m_cardType)));
    // An address holds cage and slot, 16 slots to a cage, both shown from 1. Address 37 is 2 * 16
    // + 5, shown as cage 3, slot 6.
    field("1004", std::to_string(m_address / 16 + 1));
    field("1006", std::to_string(m_address % 16 + 1));
    field("1005", m_services.Cards().CardNameAt(static_cast<uint16_t>(m_address / 16),
                                                static_cast<uint16_t>(m_address % 16)));
    const std::array<char, 4> latest = m_services.State().GetLatestRevision(m_cardType);
    // The four characters may fill the array without a closing zero, so the length is bounded.
    field("1007", std::string(latest.data(), strnlen(latest.data(), latest.size())));
    const std::string revision = card != nullptr ? card->GetSoftwareRevision() : std::string();
    field("1008", revision);
    m_records->setText(QStringLiteral("0"));
    m_recordCount = 0;
    const uint8_t hardware = card != nullptr ? card->GetHardwareRevision() : 0;
    m_format = CHexDownloadFile::FormatOf(m_cardType, hardware, revision);
    m_fileNames = CHexDownloadFile::FilesOf(m_cardType, hardware);
    m_progressStep = m_format == EDownloadFormat::text ? 5 : 12;
    m_progress->setRange(0, kRecordRange);
    m_progress->setValue(0);
}

void CSoftwareDownloadDlg::OnStartStop() {
    if (!m_running) {
        m_running = true;
        m_stopAfterCard = false;
        m_start->setText(QStringLiteral("Stop"));
        m_cancel->setEnabled(false);
        StartCard();
        return;
    }
    // Stopping never breaks off the card in progress: FinishCard and NextCard look at the flag
    // once that card is through. Any answer but OK lets the run go on.
    if (CMessageBox::Show("Do you wish to stop after the current card is complete?", kDiagMessageCaption,
                          MessageButtons::OkCancel, MessageIcon::Question) == IDOK) {
        m_stopAfterCard = true;
    }
}

void CSoftwareDownloadDlg::StartCard() {
    CPositionState& state = m_services.State();
    if (state.GetState() != PS_RUNNING) {
        // Without a running position only the local CIC, alone and ready,
        // can be loaded.
        const CCardDef* only = m_cards.size() == 1 ? m_cards.front().card : nullptr;
        if (only == nullptr || !IsLocalCic(only) || only->GetCardState() != CRtCardDef::kCardReady) {
            CMessageBox::Show("The system is in Demo Mode and cannot communicate with the CIC or PIC",
                              kDiagMessageCaption);
            m_running = false;
            m_start->setText(QStringLiteral("Start"));
            m_cancel->setEnabled(true);
            return;
        }
        state.SetState(PS_RUNNING);
    }
    // Looks for a card that answers and whose files can be used, passing over the others, until
    // one is ready or the run ends.
    for (;;) {
        const CCardDef* card = m_cards[m_index].card;
        bool endRun = false;
        if (card == nullptr || card->GetCardState() == CRtCardDef::kCardNotResponding) {
            // A card that does not answer is passed over without a word.
            if (!NextCard()) {
                FinishRun();
                return;
            }
            continue;
        }
        // The files are read and checked before anything is sent to the card, so a missing or
        // damaged file leaves its flash as it was.
        if (!LoadFiles(&endRun)) {
            // endRun is set when the main file cannot be opened, which ends the whole run. A
            // refused card only moves the run on to the next one.
            if (endRun || !NextCard()) {
                FinishRun();
                return;
            }
            continue;
        }
        break;
    }
    m_onSecondFile = false;
    m_endSent = false;
    m_erased = false;
    // This call also records that an own card is being loaded, which makes FinishRun restart the
    // position. It therefore comes only after the files have loaded.
    m_target = TargetAddress();
    // The position's own cards are erased at once, with no off-line packet and no settling time.
    // m_suspended keeps supervision from being suspended twice.
    if (m_target == kAddrLocalCic || m_target == kOwnPic) {
        if (!m_suspended) {
            m_services.Diagnostics().SuspendSupervision();
            m_suspended = true;
        }
        SendErase();
        return;
    }
    // Done once per run: the settings are saved and the tests stopped for the first card of this
    // kind, and m_settle then calls TakeOffLineAndErase. Later cards go there directly.
    if (!m_settingsSaved) {
        // Every position stops its card tests while cards are loaded.
        m_savedSettings = m_services.StopTestsEverywhere();
        m_settingsSaved = true;
        m_phase = EPhase::settling;
        m_settle.start(m_timings.settleMs);
        return;
    }
    TakeOffLineAndErase();
}

// Returns true only when the file is ready to send. On failure the user has already been told, and
// endRun is set only if the main file has no name or cannot be read; it is otherwise left as it
// was.
bool CSoftwareDownloadDlg::LoadOne(const std::string& name, CHexDownloadFile& file, bool second,
                                   bool* endRun) {
    const std::filesystem::path folder = CRootFolder::ProgramPath();
    if (name.empty()) {
        if (second) {
            RefuseCard("Unknown card type and revision");
        } else {
            CMessageBox::Show("Cannot open software file", kDiagMessageCaption);
            *endRun = true;
        }
        return false;
    }
    const std::filesystem::path given = CRootFolder::ProgramPath(name);
    // The path is resolved first and the resolved path is the one opened below, so the check and
    // the read concern the same file.
    const std::optional<std::filesystem::path> inside = CanonicalPathInside(folder, given);
    if (!inside) {
        RefuseCard("The software file " + name +
                   " is not inside the program folder and was not used. The card was not loaded.");
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!ReadFileToLoad(*inside, bytes, 0, CHexDownloadFile::kMaxFileBytes)) {
        if (second) {
            RefuseCard("Cannot open the CPLD file for the card");
        } else {
            CMessageBox::Show("Cannot open software file", kDiagMessageCaption);
            *endRun = true;
        }
        return false;
    }
    CHexDownloadFile::SFault fault;
    if (!file.Load(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &fault)) {
        // A fault without a line number leaves the place out of the message.
        const std::string where = fault.line > 0 ? " at line " + std::to_string(fault.line) : std::string();
        RefuseCard("The software file " + name + " is damaged" + where + " (" + fault.why +
                   "). The card was not loaded and its flash memory was not erased.");
        return false;
    }
    return true;
}

bool CSoftwareDownloadDlg::LoadFiles(bool* endRun) {
    if (!LoadOne(m_fileNames.main, m_mainFile, false, endRun)) {
        return false;
    }
    // Only the banked format needs a second file, and both must load before the card is touched.
    if (m_format == EDownloadFormat::banked) {
        return LoadOne(m_fileNames.second, m_secondFile, true, endRun);
    }
    return true;
}

// For a card turned down before its erase; ReportFailure handles failures after that point. The
// fault is logged against m_address, so ShowCard must have run for this card.
void CSoftwareDownloadDlg::RefuseCard(const std::string& text) {
    m_services.Log().RaiseError(kErrDownloadFailed, 0, m_address, CTime::GetCurrentTime());
    SetStatus("");
    CMessageBox::Show(text, kDiagMessageCaption, MessageButtons::Ok, MessageIcon::Error);
}

uint16_t CSoftwareDownloadDlg::TargetAddress() {
    const CCardDef* card = m_cards[m_index].card;
    if (IsLocalCic(card)) {
        m_ownCic = true;
        return kAddrLocalCic;
    }
    if (IsOwnPic(card)) {
        m_ownPic = true;
        // Stays set until FinishRun or RestoreAll clears it, which both do by looking at m_ownPic.
        m_services.State().SetPicDownloadActive(1);
        return kOwnPic;
    }
    return m_address;
}

void CSoftwareDownloadDlg::TakeOffLineAndErase() {
    m_phase = EPhase::idle;
    // The card goes off line before its erase; FinishCard puts it back on line.
    SendPacket(CardOnOffLinePacket(m_cardType, m_address, false));
    SendErase();
}

void CSoftwareDownloadDlg::SendErase() {
    SendPacket(CCardPacket(m_target, m_services.State().GetOwnAddress(), CardOp::Download,
                           CardSub::Download::Erase, 0));
    // Set as soon as the erase is sent, not when it is confirmed: a card that never answers may
    // still have lost its flash, and ReportFailure warns of that.
    m_erased = true;
    m_expected = kFailPrepare;
    m_phase = EPhase::erasing;
    m_eraseTicks = 0;
    m_eraseClock.start();
    SetStatus("Erasing Flash Memory");
    m_progress->setRange(0, kEraseProgressRange);
    m_progress->setValue(0);
    StartTimer(m_timings.tickMs);
}

int CSoftwareDownloadDlg::EraseTicks() const {
    // A tick late on a busy position still counts the time it stood for.
    const auto elapsed = static_cast<int>(m_eraseClock.elapsed() / std::max(1, m_timings.tickMs));
    return std::max(m_eraseTicks, elapsed);
}

void CSoftwareDownloadDlg::StartTimer(int ms) {
    m_timer.start(ms);
}

void CSoftwareDownloadDlg::StepProgress() {
    // The erase moves the bar one step per tick and the records move it m_progressStep per batch.
    // The bar stops at its maximum if there are more steps than it has room for.
    const int step = m_phase == EPhase::erasing ? 1 : m_progressStep;
    m_progress->setValue(std::min(m_progress->maximum(), m_progress->value() + step));
}

void CSoftwareDownloadDlg::OnReplyTimer() {
    m_timer.stop();
    if (m_phase == EPhase::erasing) {
        ++m_eraseTicks;
        // Exactly kEraseTicks ticks are still allowed; the next one fails the card.
        if (EraseTicks() > kEraseTicks) {
            ReportFailure(kFailPrepare);
            FinishCard();
            return;
        }
        StartTimer(m_timings.tickMs);
        StepProgress();
        return;
    }
    // While records are sent a single expiry ends the card, unlike the erase, which is timed in
    // many short ticks. In the idle phase an expiry does nothing.
    if (m_phase == EPhase::records) {
        ReportFailure(m_expected);
        FinishCard();
    }
}

bool CSoftwareDownloadDlg::event(QEvent* event) {
    if (const CDiagWindowEvent* message = CDiagWindowEvent::From(event)) {
        if (message->Message() == kMsgDownloadReply) {
            OnReply();
        }
        return true;
    }
    return CDialogBase::event(event);
}

bool CSoftwareDownloadDlg::FromCurrentCard(uint16_t source) const {
    if (m_target == kAddrLocalCic) {
        return source == kAddrLocalCic;
    }
    if (m_target == kOwnPic) {
        // The own PIC may answer from the special address or from its normal card address, and
        // both are accepted.
        return source == kOwnPic || (source & kCardIndexMask) == m_address;
    }
    return (source & kCardIndexMask) == m_address;
}

void CSoftwareDownloadDlg::OnReply() {
    std::array<uint8_t, CDiagReplySlot::kMaxPacket> packet{};
    // Each reply once: a second message for the same reply finds nothing new.
    const size_t size = DownloadReplySlot.TakePacket(packet, m_repliesTaken);
    // The size is tested first, so the header is not read when no new or only a short reply was
    // taken.
    if (size < CardPacket::kHeaderSize || CardPacket::Opcode(packet) != CardOp::Download) {
        return;
    }
    if (!FromCurrentCard(CardPacket::Source(packet))) {
        return;
    }
    const uint8_t sub = CardPacket::SubType(packet);
    // Only the answers the step waits for end it; anything else leaves its
    // time-out running.
    bool expected = false;
    if (m_phase == EPhase::erasing) {
        expected = sub == CardSub::Download::Erased || sub == CardSub::Download::Nak ||
                   sub == CardSub::Download::MainEraseFailed || sub == CardSub::Download::BootEraseFailed;
    } else if (m_phase == EPhase::records) {
        // Completion counts only once the packet with the end mark has gone out. An earlier one is
        // ignored and the batch time-out keeps running.
        expected = sub == CardSub::Download::Accepted || sub == CardSub::Download::Nak ||
                   (sub == CardSub::Download::Complete && m_endSent);
    }
    if (!expected) {
        return;
    }
    // Stopped before any message box opens, so the time the user takes to read it cannot fail the
    // card.
    m_timer.stop();
    switch (sub) {
        case CardSub::Download::Erased:
            SetStatus("Down Loading Code");
            m_phase = EPhase::records;
            // Must be read before the tick count is reset below. The first records go out only
            // after this message has been answered.
            if (EraseTicks() > kSlowEraseTicks) {
                CMessageBox::Show(
                    "The flash memory for this card took a long time to erase and may be getting old. "
                    "Suggest "
                    "replacing this memory in the future",
                    kDiagMessageCaption);
            }
            m_eraseTicks = 0;
            m_progress->setRange(0, kRecordRange);
            m_progress->setValue(0);
            SendNextRecords();
            break;
        case CardSub::Download::Accepted:
            SendNextRecords();
            break;
        case CardSub::Download::Complete:
            FinishCard();
            break;
        default:
            // Only a NAK or one of the two erase failures can get here, because other sub types
            // were turned away above.
            ReportFailure(sub);
            FinishCard();
            break;
    }
}

// Sends one batch and then waits: the file object keeps its place, and the next acknowledgement
// calls this again for the batch that follows.
void CSoftwareDownloadDlg::SendNextRecords() {
    const uint16_t own = m_services.State().GetOwnAddress();
    CHexDownloadFile& file = m_onSecondFile ? m_secondFile : m_mainFile;
    CCardPacket packet;
    CHexDownloadFile::SBatch batch;
    switch (m_format) {
        case EDownloadFormat::text:
            packet = CCardPacket(m_target, own, CardOp::Download, CardSub::Download::Text, 2);
            batch = file.NextText(packet);
            break;
        case EDownloadFormat::binary:
            packet = CCardPacket(m_target, own, CardOp::Download, CardSub::Download::Records,
                                 CHexDownloadFile::kBinaryPacketLength);
            batch = file.NextRecords(packet, std::nullopt);
            break;
        case EDownloadFormat::banked:
            packet = CCardPacket(m_target, own, CardOp::Download, CardSub::Download::BankedRecords,
                                 CHexDownloadFile::kBankedPacketLength);
            batch = file.NextRecords(packet, m_onSecondFile ? kBankSecond : kBankMain);
            break;
    }
    // The file ran out without an end record, so this packet is not sent and the card is failed.
    if (batch.pastEnd) {
        ReportFailure(kFailPastEnd);
        FinishCard();
        return;
    }
    bool startSecond = false;
    if (batch.endRecord) {
        if (m_format == EDownloadFormat::banked && !m_onSecondFile) {
            // The main file is through: the CPLD/DSP file follows in bank 0.
            startSecond = true;
        } else {
            // Marks the last packet of the card. In the banked format this is the end of the
            // second file; the end of the main file goes out unmarked.
            packet.PutByte(1, 1);
            m_endSent = true;
        }
    }
    SendPacket(packet);
    m_expected = kFailAcknowledge;
    StartTimer(m_timings.batchMs);
    m_recordCount += static_cast<int>(batch.records);
    StepProgress();
    // The switch comes after the send, because the batch just sent still belonged to the main
    // file. The next acknowledgement takes its records from the second file, and both the count
    // and the bar start again from 0.
    if (startSecond) {
        m_onSecondFile = true;
        m_recordCount = 0;
        m_progress->setValue(0);
        SetStatus("Downloading CPLD/DSP code");
    }
    m_records->setText(QString::number(m_recordCount));
}

void CSoftwareDownloadDlg::ReportFailure(int kind) {
    // The timer must be off before the message box opens, or it could report a second failure
    // behind it.
    m_timer.stop();
    m_services.Log().RaiseError(kErrDownloadFailed, 0, m_address, CTime::GetCurrentTime());
    SetStatus(FailureText(kind));
    std::string text = FailureText(kind);
    if (m_erased) {
        text +=
            "\n\nThe flash memory of this card was erased: the card must be loaded again before it can run.";
    }
    CMessageBox::Show(text, kDiagMessageCaption, MessageButtons::Ok, MessageIcon::Error);
}

void CSoftwareDownloadDlg::FinishCard() {
    m_timer.stop();
    m_phase = EPhase::idle;
    // Sent after success and failure alike. The card is reset first and then, if
    // TakeOffLineAndErase took it off line, put back on line.
    SendPacket(CCardPacket(m_target, m_services.State().GetOwnAddress(), CardOp::CardReset, 0, 0));
    if (m_target != kAddrLocalCic && m_target != kOwnPic) {
        SendPacket(CardOnOffLinePacket(m_cardType, m_address, true));
    }
    m_erased = false;
    // A run stopped by the user ends here without the message that all cards are complete.
    if (m_stopAfterCard) {
        FinishRun();
        return;
    }
    if (!NextCard()) {
        CMessageBox::Show("All cards complete", kDiagMessageCaption);
        FinishRun();
        return;
    }
    StartCard();
}

bool CSoftwareDownloadDlg::NextCard() {
    // With three cards, index 2 gives 3 >= 3 and the answer is false; the index then stays on the
    // last card.
    if (m_stopAfterCard || m_index + 1 >= m_cards.size()) {
        return false;
    }
    ++m_index;
    ShowCard();
    return true;
}

void CSoftwareDownloadDlg::FinishRun() {
    m_timer.stop();
    m_settle.stop();
    m_phase = EPhase::idle;
    m_running = false;
    // Detached before the wait for a reset begins, so late download replies no longer reach this
    // dialog.
    if (m_attached) {
        DownloadReplySlot.DetachWindow(this);
    }
    m_attached = false;
    // Loading an own card ends in a restart of the position. If both own cards were loaded, the
    // text names the CIC.
    if (m_ownCic || m_ownPic) {
        m_services.Host().ShowProgressBox(
            this, m_ownCic ? "Waiting for CIC to reset..." : "Waiting for PIC to reset...");
        if (m_ownPic) {
            m_services.State().SetPicDownloadActive(0);
        }
        // The start-up brings supervision back once the position runs again.
        m_suspended = false;
        m_ownCic = false;
        m_ownPic = false;
        m_services.Host().RestartInitialisation();
    }
    RestoreAll();
    done(kResultDone);
}

// Called from Cancel, the end of a run and the destructor. Each part clears its flag, so a
// repeated call changes nothing twice.
void CSoftwareDownloadDlg::RestoreAll() {
    m_timer.stop();
    m_settle.stop();
    if (m_attached) {
        DownloadReplySlot.DetachWindow(this);
        m_attached = false;
    }
    if (m_ownPic) {
        m_services.State().SetPicDownloadActive(0);
        m_ownPic = false;
    }
    if (m_settingsSaved) {
        m_settingsSaved = false;
        m_services.RestoreSettings(m_savedSettings);
        m_services.Diagnostics().ResumeSupervision();
        // Cleared so that the block below does not resume supervision a second time when an own
        // card had suspended it as well.
        m_suspended = false;
    }
    if (m_suspended) {
        m_suspended = false;
        m_services.Diagnostics().ResumeSupervision();
    }
}

void CSoftwareDownloadDlg::OnCancel() {
    // The Cancel button is disabled during a run, but Escape and the close box also come here
    // through reject, so the flag is tested again.
    if (m_running) {
        return;
    }
    RestoreAll();
    done(kResultCancel);
}

void CSoftwareDownloadDlg::reject() {
    // Escape and the close box end the dialog only as Cancel would: never
    // while a card is being loaded.
    OnCancel();
}
