/*
 * Takes the card packets off the handler's queue and hands each to the part that deals with its
 * opcode and sub-type, then gives the parts their periodic turn. ProcessStep drives both:
 * DrainPackets empties the queue through DispatchPacket, and the timed work follows. The parts
 * share m_context, which gives them the position, the error log, the services and the supervision
 * state. Replies meant for a diagnostics window are stored in a slot, and the window is sent a
 * message to fetch them. When supervision resumes, RestartParts sets the parts back to a fresh
 * start.
 */
#include "runtime/diag/bkgnd/CBkGndDiagProcessHndlr.h"

#include <array>

#include <QCoreApplication>
#include <QEvent>

#include "model/CardOpcodes.h"
#include "model/DiagReplyMessages.h"
#include "model/NotificationIds.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/device/CKelvoThread.h"
#include "runtime/core/device/CPacketSender.h"
#include "runtime/core/statistics/CStatisticsStore.h"
#include "runtime/core/threads/CDiagReplySlot.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/bkgnd/CDiagWindowEvent.h"

// Qt's event queue takes ownership of the event, so it must come from new and must not be deleted
// here. The call returns before the window has handled it; without a window the message is
// dropped.
void CBkGndDiagHost::PostWindowMessage(QObject* window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (window != nullptr) {
        QCoreApplication::postEvent(window, new CDiagWindowEvent(message, wParam, lParam));
    }
}

namespace {

// The bounds give the table 93 entries, index 0 for opcode 134 and index 92 for 226.
// DispatchPacket checks them before it looks anything up.
constexpr uint8_t kFirstOpcode = 134;
constexpr uint8_t kLastOpcode = 226;

enum EDispatchCase : uint8_t {
    kSwitchOrder,
    kArbitration,
    kBusTest,
    kPollReply,
    kPositionPoll,
    kT1,
    kCardNews,
    kDamAudio,
    kLoopTest,
    kNetclock,
    kLineTest,
    kRestartCount,
    kPrintStatistics,
    kClearStatistics,
    kAliModem,
    kDownload,
    kFileTransfer,
    kExpand,
    kRestart,
    kPrinter,
    kAlarmSilenced,
    kDrop
};

// Opcodes without a set call stay kDrop and are ignored. As the table is built at compile time, an
// opcode outside the bounds stops the build instead of writing past the array.
constexpr std::array<uint8_t, kLastOpcode - kFirstOpcode + 1> MakeDispatchTable() {
    std::array<uint8_t, kLastOpcode - kFirstOpcode + 1> table{};
    table.fill(kDrop);
    auto set = [&table](uint8_t opcode, EDispatchCase c) { table[opcode - kFirstOpcode] = c; };
    set(CardOp::OnLine, kSwitchOrder);
    set(CardOp::ScpTakeover, kArbitration);
    set(CardOp::AudioBusTest, kBusTest);
    set(CardOp::CardPoll, kPollReply);
    set(CardOp::PositionPoll, kPositionPoll);
    set(CardOp::T1Test, kT1);
    set(CardOp::PositionData, kCardNews);
    set(CardOp::DamAudioTest, kDamAudio);
    set(CardOp::TrcLoopTest, kLoopTest);
    set(CardOp::TriLoopTest, kLoopTest);
    set(CardOp::Netclock, kNetclock);
    set(CardOp::LineTest, kLineTest);
    set(CardOp::RestartCount, kRestartCount);
    set(CardOp::PrintStatistics, kPrintStatistics);
    set(CardOp::ClearStatistics, kClearStatistics);
    set(CardOp::AliModemStatus, kAliModem);
    set(CardOp::Download, kDownload);
    set(CardOp::FileTransfer, kFileTransfer);
    set(CardOp::ExpandArchive, kExpand);
    set(CardOp::RemoteRestart, kRestart);
    set(CardOp::PrintLine, kPrinter);
    set(CardOp::AlarmSilenced, kAlarmSilenced);
    return table;
}

constexpr auto kDispatchTable = MakeDispatchTable();

constexpr int kErrLostT1 = 225;
constexpr int kErrNetclockNotResponding = 226;
constexpr int kErrNetclockLostSync = 411;

}  // namespace

// The parts keep to a fixed order: the context comes first because they are built on it,
// m_audioTests before m_arbitration, m_redundancy and m_printers before m_cardPoll, and m_cardPoll
// before m_timedJobs. C++ initialises members in the order of their declaration in the class, not
// of this list, so the declarations have to keep that order too.
CBkGndDiagProcessHndlr::CBkGndDiagProcessHndlr(CKelvoThread* owner, CBkGndDiagServices services)
    : CProcessHndlr(owner),
      m_context(*this, std::move(services)),
      m_alarm(m_context),
      m_audioTests(m_context),
      m_printers(m_context),
      m_redundancy(m_context),
      m_arbitration(m_context, m_audioTests),
      m_cardPoll(m_context, m_redundancy, m_printers),
      m_settings(m_context),
      m_exchange(m_context),
      m_timedJobs(m_context, m_cardPoll, m_printers) {
    // The callback holds this and is kept by a member, so it has to stay tied to the life of the
    // handler.
    m_context.OnResume([this](uint32_t now) { RestartParts(now); });
}

// ---- Supervision ----

bool CBkGndDiagProcessHndlr::IsSupervisionActive() const {
    return m_context.IsSupervisionActive();
}

void CBkGndDiagProcessHndlr::SuspendSupervision() {
    m_context.SuspendSupervision();
}

// Also brings the parts back to their start through the callback registered in the constructor.
void CBkGndDiagProcessHndlr::ResumeSupervision() {
    m_context.ResumeSupervision();
}

// Under the supervision lock.
void CBkGndDiagProcessHndlr::RestartParts(uint32_t now) {
    // The parts that keep times get the same now, so their intervals begin at one moment.
    m_cardPoll.Restart(now);
    m_arbitration.Restart(now);
    m_alarm.Restart(now);
    m_audioTests.Restart();
    m_timedJobs.Restart(now);
    m_printers.Restart();
}

// ---- The step ----

void CBkGndDiagProcessHndlr::ProcessStep() {
    // Packets come first, so that replies already waiting are handled before Poll looks at its
    // time-outs.
    DrainPackets();
    if (IsSupervisionActive()) {
        // Arbitration runs only together with card polling; turning polling off stops both.
        if (m_context.Position().IsCardPollingEnabled() != 0) {
            m_cardPoll.Poll();
            m_arbitration.Tick();
        }
        m_settings.Serve();
        m_audioTests.Run();
        if (m_context.Position().IsAlarmToneEnabled() != 0) {
            m_alarm.Tick();
        }
        m_timedJobs.Check(true);
    }
    // Outside the supervision test: a supervising position goes on printing while supervision is
    // suspended. The file transfer time-out below depends on neither.
    if (m_context.IsSupervising()) {
        m_printers.Service();
    }
    m_exchange.CheckFileSendTimeout();
}

void CBkGndDiagProcessHndlr::DrainPackets() {
    // Looked at again before each packet, so a pause takes effect between two packets and leaves
    // the rest in the queue.
    while (GetOwner() != nullptr && IsNotPaused() != 0) {
        const uint8_t* data = DequeuePacket();
        if (data == nullptr) {
            break;
        }
        // The length byte counts the payload alone; the header is added to get the whole packet.
        const std::span<const uint8_t> packet(data, CardPacket::kHeaderSize + data[CardPacket::kLengthByte]);
        if (IsValidPacketSource(GetPacketSource(packet)) != 0) {
            DispatchPacket(packet);
        }
        // Inside the loop, so that a long run of packets does not hold up the timed jobs. It runs
        // after a packet with an invalid source too.
        m_timedJobs.Check(IsSupervisionActive());
    }
}

// ---- Dispatch ----

// Opcodes 134 to 226 by a table of cases, each case checking its sub-types.
void CBkGndDiagProcessHndlr::DispatchPacket(std::span<const uint8_t> packet) {
    if (packet.size() < CardPacket::kHeaderSize) {
        return;
    }
    // Keep this before GetRxOpcode, which is given no packet and so depends on what the handler
    // holds about the current one.
    const uint8_t sub = TakeRxPacketType(packet);
    const uint8_t opcode = GetRxOpcode();
    if (opcode < kFirstOpcode || opcode > kLastOpcode) {
        return;
    }
    const uint16_t source = GetPacketSource(packet);
    // Stores the reply first and then tells the window. The message carries no data, both
    // parameters being 0, so the window has to read the slot.
    auto toSlot = [&](CDiagReplySlot& slot, uint32_t message) {
        // A packet shorter than its length byte says is not kept, and the
        // window is not told: it would read the reply stored before.
        if (!slot.StorePacket(packet)) {
            return;
        }
        // Posted while the slot holds the window: a dialog closing meanwhile
        // waits for the post rather than leave it a window that is gone.
        slot.PostToWindow([&](QObject* window) { m_context.PostWindowMessage(window, message, 0, 0); });
    };
    switch (kDispatchTable[opcode - kFirstOpcode]) {
        case kSwitchOrder:
            if (sub == CardSub::OnLine::Active) {
                m_redundancy.OnSwitchOrder(packet);
            }
            break;
        case kArbitration:
            switch (sub) {
                case CardSub::ScpTakeover::Announce:
                    m_arbitration.OnScpAnnouncement(packet, source);
                    break;
                case CardSub::ScpTakeover::Takeover:
                    m_arbitration.OnScpReturned();
                    break;
                case CardSub::ScpTakeover::NoScp:
                    m_arbitration.OnArbitrateRequest();
                    break;
                case CardSub::ScpTakeover::KeepAlive:
                    m_arbitration.OnKeepAlive(source);
                    break;
                case CardSub::ScpTakeover::Successor:
                    m_arbitration.OnBecomeTscp();
                    break;
                default:
                    break;
            }
            break;
        case kBusTest:
            if (sub == CardSub::AudioBusTest::Passed) {
                // A passed test goes to the running audio tests; a stopped one is passed on as the
                // notification that dialling is possible again.
                m_audioTests.OnReply(source);
            } else if (sub == CardSub::AudioBusTest::Stopped) {
                m_context.Post(NotifyId::OkToDial, 0);
            }
            break;
        case kPollReply:
            if (sub == CardSub::CardPoll::Reply) {
                m_cardPoll.OnPollReply(packet, source);
            }
            break;
        case kPositionPoll:
            switch (sub) {
                case CardSub::PositionPoll::Poll:
                    // A poll concerns the arbitration, since it shows a supervising position at
                    // work; the reply to one belongs to the card polling, which is waiting for it.
                    m_arbitration.OnPositionPoll();
                    break;
                case CardSub::PositionPoll::Reply:
                    m_cardPoll.OnPositionPollReply(source);
                    break;
                case CardSub::PositionPoll::ProgramInfoRequest:
                    m_exchange.OnProgramInfoRequest(source);
                    break;
                case CardSub::PositionPoll::ProgramInfo:
                    m_exchange.OnProgramInfo(packet, source);
                    break;
                default:
                    break;
            }
            break;
        case kT1:
            if (sub == CardSub::T1Test::Reply) {
                toSlot(T1TestReplySlot, DiagReplyMessage::T1Test);
            } else if (sub == CardSub::T1Test::LinkLost) {
                OnLostT1Link();
            }
            break;
        case kCardNews:
            if (sub == CardSub::PositionData::CardRevision) {
                m_cardPoll.OnCardAnnouncement(packet);
            } else if (sub == CardSub::PositionData::CardOnOffLine) {
                m_cardPoll.OnCardOnOffLine(packet);
            }
            break;
        case kDamAudio:
            if (sub == 1 || sub == 5) {
                toSlot(DamAudioReplySlot, DiagReplyMessage::DamAudio);
            }
            break;
        case kLoopTest:
            if (sub == 1) {
                toSlot(LoopTestReplySlot, DiagReplyMessage::LoopTest);
                // With a window open the result belongs to that dialog. Without one it goes to the
                // audio tests run in the background.
                if (LoopTestReplySlot.GetWindow() == nullptr) {
                    m_audioTests.OnLoopTestResult(packet, source);
                }
            }
            break;
        case kNetclock:
            switch (sub) {
                case CardSub::Netclock::LostSync:
                    // The error is recorded under the sending address and cleared under the same
                    // one, so two sources do not clear each other's errors. The alarm is worked
                    // out again after a clear.
                    m_context.RaiseError(kErrNetclockLostSync, source);
                    break;
                case CardSub::Netclock::InSync:
                    m_context.ClearError(kErrNetclockLostSync, source);
                    m_context.Log().ReevaluateAlarm();
                    break;
                case CardSub::Netclock::NotResponding:
                    m_context.RaiseError(kErrNetclockNotResponding, source);
                    break;
                case CardSub::Netclock::Responding:
                    m_context.ClearError(kErrNetclockNotResponding, source);
                    m_context.Log().ReevaluateAlarm();
                    break;
                default:
                    break;
            }
            break;
        case kLineTest:
            if (sub == CardSub::LineTest::Reply) {
                toSlot(LineTestReplySlot, DiagReplyMessage::LineTest);
            } else if (sub == CardSub::LineTest::SourceDestReply) {
                // Both kinds of line test reply share one slot; the message tells the window which
                // kind it holds.
                toSlot(LineTestReplySlot, DiagReplyMessage::SourceDest);
            }
            break;
        case kRestartCount:
            OnRestartCount(packet);
            break;
        case kPrintStatistics:
            // Arrives at all positions, and the supervising one prints. Clearing, in the next
            // case, is done by each position that has a statistics store.
            if (m_context.IsSupervising()) {
                m_printers.BuildStatisticsReport();
            }
            break;
        case kClearStatistics:
            if (m_context.Statistics() != nullptr) {
                m_context.Statistics()->ClearPeriods(0, 4);
            }
            break;
        case kAliModem:
            if (sub == 0) {
                OnAliModemStatus(packet, source);
            }
            break;
        case kDownload:
            // Sub-types 0 and 2 are not handed to the window.
            if (sub == 1 || (sub >= 3 && sub <= 7)) {
                toSlot(DownloadReplySlot, DiagReplyMessage::Download);
            }
            break;
        case kFileTransfer:
            if (sub <= CardSub::FileTransfer::Check) {
                m_exchange.OnFileTransfer(packet, source);
            }
            break;
        case kExpand:
            if (sub == CardSub::ExpandArchive::Expand) {
                m_exchange.OnExpandArchive(packet, source);
            } else if (sub == CardSub::ExpandArchive::Expanded || sub == CardSub::ExpandArchive::Failed) {
                // Success and failure end in the same method; the last argument tells them apart.
                m_exchange.OnExpandResult(packet, source, sub == CardSub::ExpandArchive::Expanded);
            }
            break;
        case kRestart:
            if (sub == CardSub::RemoteRestart::Request) {
                m_exchange.OnRestartRequest(source);
            } else if (sub == CardSub::RemoteRestart::Acknowledged) {
                m_exchange.OnRestartAcknowledged(source);
            }
            break;
        case kPrinter:
            if (sub == CardSub::PrintLine::Taken) {
                // The acknowledgement of a printed line; until it comes, the printer gets no
                // further one.
                m_printers.ClearBusyAt(source);
            } else if (sub == CardSub::PrintLine::OffLine) {
                m_printers.OnPrinterOffLine(source);
            } else if (sub == CardSub::PrintLine::OnLine) {
                m_printers.OnPrinterOnLine(source);
            }
            break;
        case kAlarmSilenced:
            // Stops the alarm whatever the sub-type.
            m_alarm.Stop();
            break;
        default:
            break;
    }
}

void CBkGndDiagProcessHndlr::OnLostT1Link() {
    // While a PIC download is active the loss is ignored, as the restart of the start-up below
    // would cut into it.
    if (m_context.Position().IsPicDownloadActive() != 0) {
        return;
    }
    m_context.RaiseError(kErrLostT1, kAddrLocalCic);
    m_context.RestartStartUp();
}

// Counts these packets while supervision is active and asks the host for a program restart at the
// hundredth. The first one sets the count to 1, so 99 more are needed.
void CBkGndDiagProcessHndlr::OnRestartCount(Packet packet) {
    const uint8_t sequence = CardPacket::RestartSequence(packet);
    // While supervision is suspended the count is thrown away, so packets from before and after do
    // not add up.
    if (!m_context.IsSupervisionActive()) {
        m_restartCounting = false;
        m_restartCount = 0;
        return;
    }
    if (!m_restartCounting) {
        m_restartCounting = true;
        m_restartSequence = sequence;
        m_restartCount = 1;
        return;
    }
    // The next expected sequence byte; a gap resynchronises on the packet's.
    m_restartSequence = static_cast<uint8_t>(m_restartSequence + 1);
    // A gap does not cost the count: after sequence 7, a packet with 12 sets the sequence to 12
    // and still counts. The cast above lets 255 be followed by 0.
    if (m_restartSequence != sequence) {
        m_restartSequence = sequence;
    }
    if (++m_restartCount >= 100) {
        // Cleared before the host is asked, so a further request takes another hundred packets.
        m_restartCounting = false;
        m_restartCount = 0;
        if (m_context.Host() != nullptr) {
            m_context.Host()->RequestProgramRestart(m_context.OwnAddress());
        }
    }
}

void CBkGndDiagProcessHndlr::OnAliModemStatus(Packet packet, uint16_t source) {
    // A payload byte beyond the end of the packet reads as 0, so a short status is still passed
    // on.
    auto byte = [&packet](size_t i) -> uint32_t {
        return CardPacket::kHeaderSize + i < packet.size() ? packet[CardPacket::kHeaderSize + i] : 0;
    };
    // The SCP or temporary SCP alone acknowledges, sending payload bytes 0 and 1 back, so the
    // sender does not get an answer from each position.
    if (m_context.Position().IsScpOrTemporaryScp()) {
        m_context.SendOwn(source, CardOp::E911Acknowledge, 0,
                          {static_cast<uint8_t>(byte(0)), static_cast<uint8_t>(byte(1))});
    }
    // Packs four bytes into one value: the low byte of the source on top, then payload bytes 4, 3
    // and 2. Source 0x12 with bytes 2 to 4 being 0x34, 0x56 and 0x07 gives 0x12075634.
    const uint32_t param = (static_cast<uint32_t>(source) << 24) | (byte(4) << 16) | (byte(3) << 8) | byte(2);
    m_context.Post(NotifyId::AliModemStatus, static_cast<intptr_t>(param));
}
