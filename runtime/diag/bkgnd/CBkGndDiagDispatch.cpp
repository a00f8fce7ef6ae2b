// The background diagnostics' packet dispatch: opcodes 134 to 226 by a
// table of cases, each case checking its sub-types.

#include <array>

#include "model/CardOpcodes.h"
#include "model/DiagReplyMessages.h"
#include "model/NotificationIds.h"
#include "platform/CTime.h"
#include "platform/CardPacket.h"
#include "runtime/core/app/CPositionState.h"
#include "runtime/core/statistics/CStatisticsStore.h"
#include "runtime/core/threads/CDiagReplySlot.h"
#include "runtime/diag/CErrorLog.h"
#include "runtime/diag/bkgnd/CBkGndDiagProcessHndlr.h"

namespace {

// The two bounds fix the table's size, 93 entries, and the range check in DispatchPacket. An
// opcode outside them needs the bounds widened before it can have a case.
constexpr uint8_t kFirstOpcode = 134;
constexpr uint8_t kLastOpcode = 226;

// These values are stored in the dispatch table as bytes and select the branch in DispatchPacket.
// Several opcodes may share one value, as the two loop tests do.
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

// Builds the table during compilation. Since kDispatchTable is constexpr, setting an opcode
// outside the bounds stops the build instead of writing beyond the array.
constexpr std::array<uint8_t, kLastOpcode - kFirstOpcode + 1> MakeDispatchTable() {
    std::array<uint8_t, kLastOpcode - kFirstOpcode + 1> table{};
    // Value initialisation leaves zeros, and zero is kSwitchOrder, so without this fill every
    // unassigned opcode would be treated as a switch order.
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

// Takes the sub-type and opcode from a received packet, looks up the case and calls the handler
// for it. Packets without a full header, opcodes out of range and sub-types a case does not know
// are ignored without an answer.
void CBkGndDiagProcessHndlr::DispatchPacket(std::span<const uint8_t> packet) {
    if (packet.size() < CardPacket::kHeaderSize) {
        return;
    }
    // GetRxOpcode is not given the packet, so it has to stay behind the call that takes this one
    // in.
    const uint8_t sub = TakeRxPacketType(packet);
    const uint8_t opcode = GetRxOpcode();
    // Guards the table index: opcode 134 maps to entry 0 and 226 to entry 92, while 133 would give
    // -1.
    if (opcode < kFirstOpcode || opcode > kLastOpcode) {
        return;
    }
    const uint16_t source = GetPacketSource(packet);
    // Stores the reply first and posts afterwards, because the message carries no data and the
    // window has to read the slot. Without a window or host the reply is still kept in the slot.
    auto toSlot = [&](CDiagReplySlot& slot, uint32_t message) {
        // A packet shorter than its length byte says is not kept, and the
        // window is not told: it would read the reply stored before.
        if (!slot.StorePacket(packet)) {
            return;
        }
        if (QObject* window = slot.GetWindow(); window != nullptr && m_services.host != nullptr) {
            m_services.host->PostWindowMessage(window, message, 0, 0);
        }
    };
    switch (kDispatchTable[opcode - kFirstOpcode]) {
        case kSwitchOrder:
            if (sub == CardSub::OnLine::Active) {
                OnSwitchOrder(packet);
            }
            break;
        // The messages about which position supervises share one opcode, and the sub-type alone
        // picks the step. An unknown sub-type leaves the role as it is.
        case kArbitration:
            switch (sub) {
                case CardSub::ScpTakeover::Announce:
                    OnScpAnnouncement(packet, source);
                    break;
                case CardSub::ScpTakeover::Takeover:
                    OnScpReturned();
                    break;
                case CardSub::ScpTakeover::NoScp:
                    OnArbitrateRequest();
                    break;
                case CardSub::ScpTakeover::KeepAlive:
                    OnKeepAlive(source);
                    break;
                case CardSub::ScpTakeover::Successor:
                    OnBecomeTscp();
                    break;
                default:
                    break;
            }
            break;
        case kBusTest:
            if (sub == CardSub::AudioBusTest::Passed) {
                // A passed test goes to the bus test logic with the answering card, while a
                // stopped test only tells the program that dialling may go on.
                OnAudioBusTestReply(source);
            } else if (sub == CardSub::AudioBusTest::Stopped) {
                Post(NotifyId::OkToDial, 0);
            }
            break;
        case kPollReply:
            if (sub == CardSub::CardPoll::Reply) {
                OnPollReply(packet, source);
            }
            break;
        case kPositionPoll:
            switch (sub) {
                case CardSub::PositionPoll::Poll:
                    OnPositionPoll();
                    break;
                case CardSub::PositionPoll::Reply:
                    OnPositionPollReply(source);
                    break;
                case CardSub::PositionPoll::ProgramInfoRequest:
                    OnProgramInfoRequest(source);
                    break;
                case CardSub::PositionPoll::ProgramInfo:
                    OnProgramInfo(packet, source);
                    break;
                default:
                    break;
            }
            break;
        // A test reply belongs to the dialog through its slot, whereas a lost link is an event of
        // its own and goes to OnLostT1Link.
        case kT1:
            if (sub == CardSub::T1Test::Reply) {
                toSlot(T1TestReplySlot, DiagReplyMessage::T1Test);
            } else if (sub == CardSub::T1Test::LinkLost) {
                OnLostT1Link();
            }
            break;
        case kCardNews:
            if (sub == CardSub::PositionData::CardRevision) {
                OnCardAnnouncement(packet);
            } else if (sub == CardSub::PositionData::CardOnOffLine) {
                OnCardOnOffLine(packet);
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
                // With a window registered the result is left to the dialog; otherwise it is
                // handled as a background test result. This check does not depend on the packet
                // having been stored, so OnLoopTestResult may receive one shorter than its length
                // byte says.
                if (LoopTestReplySlot.GetWindow() == nullptr) {
                    OnLoopTestResult(packet, source);
                }
            }
            break;
        // Two independent conditions are tracked, lost sync and no response, each with its own
        // error code. The clearing sub-type must use the same code and source as the raising one,
        // and the alarm is evaluated again after each clear.
        case kNetclock:
            switch (sub) {
                case CardSub::Netclock::LostSync:
                    RaiseError(kErrNetclockLostSync, source);
                    break;
                case CardSub::Netclock::InSync:
                    ClearError(kErrNetclockLostSync, source);
                    Log().ReevaluateAlarm();
                    break;
                case CardSub::Netclock::NotResponding:
                    RaiseError(kErrNetclockNotResponding, source);
                    break;
                case CardSub::Netclock::Responding:
                    ClearError(kErrNetclockNotResponding, source);
                    Log().ReevaluateAlarm();
                    break;
                default:
                    break;
            }
            break;
        // Both replies share one slot, so a later one may take the place of the earlier; the
        // message tells the window which kind has arrived.
        case kLineTest:
            if (sub == CardSub::LineTest::Reply) {
                toSlot(LineTestReplySlot, DiagReplyMessage::LineTest);
            } else if (sub == CardSub::LineTest::SourceDestReply) {
                toSlot(LineTestReplySlot, DiagReplyMessage::SourceDest);
            }
            break;
        // No sub-type is looked at here, nor for the two statistics opcodes and the silenced
        // alarm: the opcode alone triggers the action.
        case kRestartCount:
            OnRestartCount(packet);
            break;
        case kPrintStatistics:
            // Only the supervising position builds the report, so a request that reaches several
            // positions is not printed by each of them.
            if (IsSupervising()) {
                BuildStatisticsReport();
            }
            break;
        case kClearStatistics:
            // Unlike printing, clearing does not depend on the role: a position with a statistics
            // store clears its own.
            if (m_services.statistics != nullptr) {
                m_services.statistics->ClearPeriods(0, 4);
            }
            break;
        case kAliModem:
            if (sub == 0) {
                OnAliModemStatus(packet, source);
            }
            break;
        case kDownload:
            // Sub-types 1 and 3 to 7 are passed on as replies; 0, 2 and 8 upwards are dropped.
            if (sub == 1 || (sub >= 3 && sub <= 7)) {
                toSlot(DownloadReplySlot, DiagReplyMessage::Download);
            }
            break;
        case kFileTransfer:
            // Accepts every sub-type from 0 up to and including Check, so one added above Check
            // needs this limit raised.
            if (sub <= CardSub::FileTransfer::Check) {
                OnFileTransfer(packet, source);
            }
            break;
        case kExpand:
            if (sub == CardSub::ExpandArchive::Expand) {
                OnExpandArchive(packet, source);
            } else if (sub == CardSub::ExpandArchive::Expanded || sub == CardSub::ExpandArchive::Failed) {
                OnExpandResult(source, sub == CardSub::ExpandArchive::Expanded);
            }
            break;
        case kRestart:
            if (sub == CardSub::RemoteRestart::Request) {
                OnRestartRequest(source);
            } else if (sub == CardSub::RemoteRestart::Acknowledged) {
                OnRestartAcknowledged(source);
            }
            break;
        case kPrinter:
            if (sub == CardSub::PrintLine::Taken) {
                OnPrinterAck(source);
            } else if (sub == CardSub::PrintLine::OffLine) {
                OnPrinterOffLine(source);
            } else if (sub == CardSub::PrintLine::OnLine) {
                OnPrinterOnLine(source);
            }
            break;
        case kAlarmSilenced:
            StopAlarm();
            break;
        // Opcodes marked kDrop in the table end here.
        default:
            break;
    }
}

// A lost link is ignored while a PIC download is active: no error is raised and the start-up is
// not disturbed. Otherwise the error is logged against the local CIC, and supervision is resumed
// after the start-up has been asked to run again, even without a host.
void CBkGndDiagProcessHndlr::OnLostT1Link() {
    if (Position().IsPicDownloadActive() != 0) {
        return;
    }
    RaiseError(kErrLostT1, kAddrLocalCic);
    if (m_services.host != nullptr) {
        m_services.host->RestartStartUp();
    }
    ResumeSupervision();
}

// Counts restart packets while supervision is active and asks the host for a program restart at
// the hundredth. The first packet sets the count to 1 and each later one adds 1, whether or not
// its sequence byte fits. A packet arriving while supervision is off discards the count.
void CBkGndDiagProcessHndlr::OnRestartCount(Packet packet) {
    const uint8_t sequence = CardPacket::RestartSequence(packet);
    if (!IsSupervisionActive()) {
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
    if (m_restartSequence != sequence) {
        m_restartSequence = sequence;
    }
    // The state is cleared before the host is called, so the next packet begins a new count at 1.
    // Without a host the count simply starts over.
    if (++m_restartCount >= 100) {
        m_restartCounting = false;
        m_restartCount = 0;
        if (m_services.host != nullptr) {
            m_services.host->RequestProgramRestart(OwnAddress());
        }
    }
}

// The SCP or temporary SCP acknowledges by returning the first two payload bytes to the source;
// the status notification is posted whatever the role.
void CBkGndDiagProcessHndlr::OnAliModemStatus(Packet packet, uint16_t source) {
    // Payload bytes beyond the end of the packet read as 0, so a short packet still gives an
    // acknowledgement and a notification.
    auto byte = [&packet](size_t i) -> uint32_t {
        return CardPacket::kHeaderSize + i < packet.size() ? packet[CardPacket::kHeaderSize + i] : 0;
    };
    if (Position().IsScpOrTemporaryScp()) {
        SendOwn(source, CardOp::E911Acknowledge, 0,
                {static_cast<uint8_t>(byte(0)), static_cast<uint8_t>(byte(1))});
    }
    // Packs the source into the top byte, followed by payload bytes 4, 3 and 2. Source 5 with
    // bytes 2 to 4 equal to 1, 2 and 3 gives 0x05030201.
    const uint32_t param = (static_cast<uint32_t>(source) << 24) | (byte(4) << 16) | (byte(3) << 8) | byte(2);
    Post(NotifyId::AliModemStatus, static_cast<intptr_t>(param));
}
