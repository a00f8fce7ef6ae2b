#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include <QPointer>

#include "runtime/core/device/CProcessHndlr.h"
#include "runtime/diag/bkgnd/CBkGndDiagServices.h"

class CCardDef;
class CCardPacket;
class CCardTable;
class CPositionState;
class CRtPicInfo;
class CRtTrcInfo;
class CRtTriInfo;

// The background diagnostics processor: the position's supervisor. Every
// card packet the receive thread gives neither to the start-up nor to the
// status thread reaches it (DispatchPacket). Every 20 ms its thread runs a
// step: the packets waiting, then, while supervision is active, the poll of
// the cards and positions, the arbitration of the controlling position
// (SCP), the settings broadcast, the digital audio bus test, the alarm and
// the timed jobs; while the position supervises, the printers; and the
// time-out of a file exchange.
//
// Threading: only the owning thread runs the step and the packet handlers.
// Other threads (the dialogs, the error log) call SuspendSupervision,
// ResumeSupervision, StartAlarm, StopAlarm, StopAudioBusTest and the file
// exchange's start and reset; those touch their state only under the
// matching one of the four locks (alarm, bus test, supervision, window).
// The error log raises while holding its own lock and then takes the alarm
// lock; the processor never calls the log while it holds the alarm lock.
class CBkGndDiagProcessHndlr : public CProcessHndlr {
public:
    // Window messages to the diagnostics dialogs and the main window.
    static constexpr uint32_t kMsgProgramInfo = 1049;
    static constexpr uint32_t kMsgTransferProgress = 1050;
    static constexpr uint32_t kMsgTransferVerified = 1051;
    static constexpr uint32_t kMsgTransferFailed = 1052;
    static constexpr uint32_t kMsgArchiveExpanded = 1053;
    static constexpr uint32_t kMsgExpansionFailed = 1054;
    static constexpr uint32_t kMsgRestartAcknowledged = 1056;

    // Times of the supervision, in milliseconds.
    static constexpr uint32_t kCycleIntervalMs = 10000;
    static constexpr uint32_t kPollTimeoutMs = 1500;
    static constexpr uint32_t kSlowPollTimeoutMs = 3000;
    static constexpr uint32_t kScpSilenceMs = 30000;
    static constexpr uint32_t kAnnounceWaitMs = 5000;
    static constexpr uint32_t kKeepAliveMs = 15000;
    static constexpr uint32_t kPeriodicJobMs = 500;
    // A standby TRC or TRI takes over from its idle partner after a day.
    static constexpr uint32_t kPeriodicSwitchMs = 86400000;

    explicit CBkGndDiagProcessHndlr(CKelvoThread* owner = nullptr, CBkGndDiagServices services = {});
    ~CBkGndDiagProcessHndlr() override;
    CBkGndDiagProcessHndlr(const CBkGndDiagProcessHndlr&) = delete;
    CBkGndDiagProcessHndlr& operator=(const CBkGndDiagProcessHndlr&) = delete;

    // One step of the thread (every 20 ms).
    void ProcessStep() override;
    // Takes the inbound packets until none waits or the thread is paused.
    void DrainPackets();
    // Routes one packet by opcode and sub-type (opcodes 134 to 226); any
    // other is dropped. The packet is at least its header and its length.
    void DispatchPacket(std::span<const uint8_t> packet);

    // Supervision: suspended by the dialogs and the start-up around tests
    // and changes, resumed afterwards (thread message 1040 the first time).
    void SuspendSupervision();
    void ResumeSupervision();
    bool IsSupervisionActive() const;
    // The position is the SCP with its role established, or the temporary SCP.
    bool IsSupervising() const;

    // The timed jobs, every 500 ms while Running and supervising.
    void RunPeriodicJobs();

    // Card and position supervision.
    void PollCards();
    void OnCardNeedsLogon(uint16_t address);
    void ReportCardFailure(CCardDef* card, uint16_t address);
    // Thread message 1044: the card at a card index was taken off line.
    void ReportCardFailureAt(uint16_t address);
    void SwitchSystemMaster();

    // SCP arbitration.
    void ScpArbitrationTick();
    void AnnounceScp(int scp, int temporaryScp);

    // Alarm and the digital audio bus test.
    void StartAlarm();
    void StopAlarm();
    bool IsAlarmOn() const;
    void TickAlarm();
    void RunAudioBusTest();
    void StopAudioBusTest();
    void HoldAudioBusTest();
    void ReleaseAudioBusTest();
    bool IsAudioBusTestRunning() const;

    // Printing.
    void ServicePrinters();
    void BuildStatisticsReport();
    void ResetPrinter(uint16_t address);

    // Settings broadcast and the exchange between positions. A request is
    // served by a later step; the request's lock is held for the whole
    // broadcast, so a request made meanwhile waits and is served after it.
    void RequestSettingsBroadcast();
    void BroadcastSettings();
    void SetExchangeWindow(QObject* window);
    void StartFileSend(const std::filesystem::path& path, uint16_t destination, QObject* window);
    void ResetFileSend();
    void CheckFileSendTimeout();
    int GetFileSendState() const;

    // The thread messages the thread hands on (1038 and 1039).
    void OnPrintStatisticsMessage();
    void OnClearStatisticsMessage();

    // Where the poll cycle stands (for tests and the soak's figures).
    int GetPollState() const { return m_pollState; }
    uint16_t GetPolledCard() const { return m_polledCard; }

private:
    using Packet = std::span<const uint8_t>;

    // Collaborators.
    CCardTable& Cards() const;
    CPositionState& Position() const;
    CErrorLog& Log() const;
    // Whether the position selects several channels at once.
    bool IsSimulSelectOn() const;
    uint32_t Now() const;
    void Sleep(std::chrono::milliseconds duration) const;
    void Post(uint32_t id, intptr_t param) const;
    void Send(const CCardPacket& packet) const;
    void SendOwn(uint16_t destination, uint8_t opcode, uint8_t subtype,
                 std::initializer_list<uint8_t> payload = {});
    void RaiseError(int code, uint16_t location, uint16_t detail = 0) const;
    void ClearError(int code, uint16_t location) const;
    uint16_t OwnAddress() const;
    bool IsRunning() const;
    // The card object of an address: 0xFFFE the local CIC, else the card
    // table's card of the low 12 bits.
    CCardDef* FindCard(uint16_t address) const;
    CRtPicInfo* FindPic(uint16_t address) const;
    bool QueuesEmpty() const;
    void CheckPeriodicTimer(bool supervisionActive);

    // Dispatch cases.
    void OnPollReply(Packet packet, uint16_t source);
    void OnPositionPoll();
    void OnPositionPollReply(uint16_t source);
    void OnCardAnnouncement(Packet packet);
    void OnCardOnOffLine(Packet packet);
    void OnLostT1Link();
    void OnScpAnnouncement(Packet packet, uint16_t source);
    void OnScpReturned();
    void OnArbitrateRequest();
    void OnKeepAlive(uint16_t source);
    void OnBecomeTscp();
    void OnAudioBusTestReply(uint16_t source);
    void OnLoopTestResult(Packet packet, uint16_t source);
    void OnRestartCount(Packet packet);
    void OnAliModemStatus(Packet packet, uint16_t source);
    void OnPrinterAck(uint16_t source);
    void OnPrinterOffLine(uint16_t source);
    void OnPrinterOnLine(uint16_t source);
    void OnSwitchOrder(Packet packet);
    void OnProgramInfoRequest(uint16_t source);
    void OnProgramInfo(Packet packet, uint16_t source);
    void OnFileTransfer(Packet packet, uint16_t source);
    void OnExpandArchive(Packet packet, uint16_t source);
    void OnExpandResult(uint16_t source, bool expanded);
    void OnRestartRequest(uint16_t source);
    void OnRestartAcknowledged(uint16_t source);
    void PostToExchangeWindow(uint32_t message, uintptr_t wParam, uint16_t source);

    // The poll cycle.
    void SendCardPoll(uint16_t address);
    void SendPositionPoll(uint16_t address);
    void PollNext();
    void PollFirstCardOrIdle();
    void EndCardRound();
    void OnCardNotResponding(uint16_t address);
    void OnCicNotResponding();
    void OnOwnPicNotResponding();
    void OnPositionNotResponding(uint16_t address);
    void RestartLocal();
    void AnnounceCard(int status, uint16_t address, CCardDef& card);
    void ClearPrinterBusyAt(uint16_t address);
    bool IsOwnCardAddress(uint16_t address) const;
    void GiveSystemMasterTo(CRtPicInfo& pic, uint16_t index);

    // Redundant switching.
    void SwitchTrcToBackup(CCardDef& failed, uint16_t address);
    void SwitchTriToBackup(CCardDef& failed, uint16_t address);
    void SwitchQplToBackup(CCardDef& failed, uint16_t address);
    void SwitchQtiToBackup(CCardDef& failed, uint16_t address);
    void SendActiveStandby(uint16_t standby, uint16_t active);
    void CheckPeriodicSwitch(CCardDef& card, uint16_t address);
    // The new active card takes the live state of the old one; with `send`
    // the cards are told every value that differed.
    void CopyTrcState(CRtTrcInfo& dest, CRtTrcInfo& source, bool send);
    void CopyTriState(CRtTriInfo& dest, CRtTriInfo& source, bool send);
    void SendPatchGroup(uint16_t destIndex, uint8_t patch, uint16_t setBy, uint8_t receiver);
    template <class R>
    void SendRelayAndVoter(uint16_t destIndex, R& dest, const R& source);
    template <class R>
    void SwapLineCards(R& newActive, R& newStandby, bool send);

    // Printers.
    void SendPrintLine(std::string_view text, bool prefix, uint16_t address);
    void SendNextReportLine(bool& busy, uint16_t address);

    // File exchange.
    // A PIC of the position map other than this position's own road.
    bool IsPositionSource(uint16_t source) const;
    bool SendNextBlock();
    void StartReceiving(Packet packet, uint16_t source);
    void WriteBlock(Packet packet);
    void AnswerCheckValues();

    CBkGndDiagServices m_services;

    // Card poll cycle.
    int m_pollState = 0;
    uint32_t m_cycleStart = 0;
    uint16_t m_polledCard = 0;
    uint32_t m_cardPollTime = 0;
    uint16_t m_polledPosition = 0;
    uint32_t m_positionPollTime = 0;
    bool m_systemMasterSeen = false;

    // SCP arbitration.
    int m_scpPhase = 0;
    uint32_t m_scpHeardTime = 0;
    uint32_t m_announceTime = 0;
    bool m_arbitrationEnabled = false;

    // Printers.
    struct PrinterChannel {
        uint16_t address = 0;
        bool enabled = false;
        bool busy = false;
    };
    PrinterChannel m_diagPrinter;
    PrinterChannel m_statsPrinter;
    uint32_t m_diagLineCount = 0;
    bool m_reportPending = false;
    // The report switched the printer to condensed print (its 0x0F line)
    // and not back yet (0x12): its lines may be as wide as that print.
    bool m_reportCondensed = false;
    bool m_statsPrintInProgress = false;
    uint32_t m_statsPrintStart = 0;

    // Alarm, under m_alarmLock.
    mutable std::mutex m_alarmLock;
    bool m_alarmOn = false;
    uint32_t m_lastSoundTime = 0;
    uint32_t m_beeperStart = 0;
    bool m_beeper = false;

    // Digital audio bus test; the running flag under m_busTestLock.
    mutable std::mutex m_busTestLock;
    bool m_busTestRunning = false;
    uint32_t m_lastBusTestStart = 0;
    size_t m_busListIndex = 0;
    uint32_t m_busTestStart = 0;
    uint16_t m_busTestTrc = 0;
    uint8_t m_busTestCode = 0;
    std::array<bool, 8> m_busArmed{true, true, true, true, true, true, true, true};
    bool m_dialHold = false;

    // Timed jobs.
    uint32_t m_lastPeriodicRun = 0;
    bool m_dailyJobDone = false;
    uint32_t m_dailyJobTime = 0;
    uint32_t m_keepAliveTime = 0;

    // Supervision, under m_supervisionLock.
    mutable std::mutex m_supervisionLock;
    bool m_supervisionActive = false;

    // The settings broadcast's request.
    std::mutex m_settingsRequestLock;
    bool m_settingsRequested = false;

    // Restart counter (159).
    bool m_restartCounting = false;
    uint8_t m_restartSequence = 0;
    int m_restartCount = 0;

    // File exchange; the sender side and the window under m_windowLock.
    mutable std::mutex m_windowLock;
    int m_sendState = 0;
    uint16_t m_sendDestination = 0;
    uint64_t m_bytesSent = 0;
    uint64_t m_sendSize = 0;
    std::filesystem::path m_sendPath;
    uint32_t m_sendActivity = 0;
    QPointer<QObject> m_exchangeWindow;
    bool m_receiving = false;
    uint16_t m_receiveSender = 0;
    std::filesystem::path m_receivePath;
    std::filesystem::path m_receiveTemp;
};
