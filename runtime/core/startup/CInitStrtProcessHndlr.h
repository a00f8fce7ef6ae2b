#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "model/ErrorNumbers.h"
#include "platform/CardPacket.h"
#include "runtime/core/device/CProcessHndlr.h"
#include "runtime/core/startup/CInitStrtServices.h"
#include "runtime/core/state/CPositionStores.h"

class CBackgroundDiagnostics;
class CCardDef;
class CCardTable;
class CErrorReportHost;
class CInitStatusDisplay;
class CPicInfo;
class CPodInfo;
class CRtLocalCicInfo;
class CRtPicInfo;
class CStartUpTiming;
class CStatisticsStore;

// The position's start-up machine, run by the start-up thread: it logs on to
// the local interface card (CIC, or the USB audio module CAM, loading it when
// it asks), then to the own position interface card (PIC), agrees with the
// other positions which one controls the system, configures the cards or
// waits to be configured, completes its local set-up and runs; while running
// it answers the start-up traffic of other positions and starts cards that
// reset again. ProcessStep does one step for the current position state.
//
// Packets go out through the owning thread's transmit thread and come in
// through its inbound queue. Every wait goes through the timing object, so
// nothing spins and tests move the clock.
//
// The operations are kept in several source files by concern: the state
// machine (CInitStrtProcessHndlr.cpp), the card start-up
// (CInitStrtCards.cpp), the positions' arbitration and initialization
// (CInitStrtPositions.cpp), the audio slots and redundancy
// (CInitStrtAudioSlots.cpp) and the CAM load (CInitStrtCam.cpp).
class CInitStrtProcessHndlr : public CProcessHndlr {
public:
    // Error numbers of the error log.
    static constexpr int kErrLogonTimeout = 124;          // "Boot Up Logon Timeout"
    static constexpr int kErrConfigRequestTimeout = 125;  // "Configuration Request Timeout"
    static constexpr int kErrLoadConfigTimeout = 126;     // "Load Configuration Timeout"
    static constexpr int kErrConfigProgramming = 127;     // "Configuration Programming Error"
    static constexpr int kErrCicNotResponding = ErrorNumber::CicNotResponding;
    static constexpr int kErrUnknownPic = 132;             // "Unknown PIC"
    static constexpr int kErrIncorrectCardInSystem = 133;  // "Incorrect Card Type In System"
    static constexpr int kErrPicNotResponding = ErrorNumber::PicNotResponding;
    static constexpr int kErrUnknownCard = 135;           // "Unknown Card In System"
    static constexpr int kErrIncorrectCardType = 136;     // "Incorrect Card Type"
    static constexpr int kErrAdcProgramming = 137;        // "ADC Programming Error"
    static constexpr int kErrAdcLoopTest = 138;           // "ADC T1 Loop Connector Test Failed"
    static constexpr int kErrProgramFileMismatch = 141;   // "Programming File Mismatch"
    static constexpr int kErrMoreThanOneScp = 402;        // "More Than One SCP Detected"
    static constexpr int kErrInitializingPosition = 501;  // "Initializing Position"
    static constexpr int kErrInitializingCard = 502;      // "Initializing Card"

    // The dialog asked when the local interface card does not answer, and
    // its Diagnostics button's answer.
    static constexpr int kCicNotRespondingDialog = CInitStrtServices::kCicNotRespondingDialog;
    static constexpr int kCicDialogDiagnostics = 1002;

    // How long the start-up waits for a card or a position to take an audio
    // slot table and the audio slots.
    static constexpr uint32_t kAudioSlotTableReplyMs = 200;
    static constexpr uint32_t kAudioSlotsReplyMs = 300;

    // Activities of the status window (InitActivityText).
    static constexpr int kActivitySearching = 0;
    static constexpr int kActivityInitializingCards = 1;
    static constexpr int kActivityCompletingSystem = 3;
    static constexpr int kActivityWaitingForInit = 4;
    static constexpr int kActivityWaitingForCic = 6;
    static constexpr int kActivityWaitingForPic = 7;
    static constexpr int kActivityCamRequestedCpld = 8;
    static constexpr int kActivitySendingCpld = 9;
    static constexpr int kActivitySendingProgram = 10;
    static constexpr int kActivityCamRebooting = 11;

    // Audio slot tables: at most 9 packets of 60 entries, 512 entries.
    static constexpr int kAudioSlotPacketMax = 9;
    static constexpr int kAudioSlotEntriesPerPacket = 60;
    static constexpr int kAudioSlotEntryMax = 512;

    // Arbitration windows: the first since program start, and later ones.
    static constexpr uint32_t kFirstArbitrationMs = 3000;
    static constexpr uint32_t kArbitrationMs = 9000;
    // How long a position waits to be initialized before it bids again.
    static constexpr uint32_t kInitWaitMs = 60000;
    // The longest a waiting loop waits for a packet before it looks at the
    // position state again (an "Exit" from the status window).
    static constexpr uint32_t kPollSliceMs = 100;
    // The arbitration's progress bar moves in steps of this many ms: each
    // move is a call queued to the GUI thread, not one per packet.
    static constexpr uint32_t kArbitrationProgressStepMs = 100;

    // The services must name the position state (std::invalid_argument
    // otherwise): a handler never runs a position of its own.
    CInitStrtProcessHndlr(CKelvoThread* owner, CInitStrtServices services);
    ~CInitStrtProcessHndlr() override;
    CInitStrtProcessHndlr(const CInitStrtProcessHndlr&) = delete;
    CInitStrtProcessHndlr& operator=(const CInitStrtProcessHndlr&) = delete;

    // ---- The state machine (CInitStrtProcessHndlr.cpp) ----

    // One step for the current position state (0 to 11).
    void ProcessStep() override;
    // State 1: the CIC's (or CAM's) logon reply; returns the next state.
    int CicLogonStep();
    // Dialog 138 and its answer; returns 9 (Demo Mode).
    int ShowCicNotResponding();
    // State 2: the own PIC's logon reply; returns the next state.
    int PicLogonStep();
    // The "Position interface not responding" notice and error 134, once
    // until the PIC answers.
    void ReportPicNotResponding();
    // Sets the SCP flag when the system map names the own position as SCP.
    void CheckConfiguredScp();
    // State 4: bids and the arbitration window.
    void Arbitrate();
    // Starts the position again from state 0 (after a card reset or a
    // download): holds the thread, resets every card's run-time status and
    // every error, and lets the thread go on.
    void Restart();

    // The status window, shown through the display.
    void ShowStatusDialog();
    void HideStatusDialog();
    void SetActivity(int index);
    void SetProgressRange(int range, int step);
    void StepProgress();
    void SetProgressPos(int position);

    // ---- Card start-up (CInitStrtCards.cpp) ----

    // The configuration opcode of a card type (0 for none).
    static uint8_t ConfigOpcode(int cardType);
    // Resolves the sender of an inbound start-up packet and acts on it.
    void DispatchInitPacket(std::span<const uint8_t> packet);
    // Logs a card on and configures it; returns when it is ready, failed,
    // the thread pauses or the position state changes.
    void StartCard(CCardDef& card, uint16_t address);
    // Errors 124 to 126 when the card's last message is unanswered too long.
    void CheckStartupTimeout(int startupState, CCardDef& card, uint16_t address);
    // Walks the card definitions and starts each.
    void InitializeCards();
    // Every card ready and in service, or failed.
    bool AllCardsStarted() const;
    // State 7: the local CIC and the own PIC's channel settings; returns 10,
    // or 9 when the local CIC failed.
    int CompleteLocalInit();
    // What a card gets once its configuration is in place.
    void CardConfigured(CCardDef& card, uint16_t address);
    void PutCardOnLine(CCardDef& card, uint16_t address);
    // 0x94 sub-type 1 to all positions: the card's software revision.
    void BroadcastCardRevision(CCardDef& card, uint16_t address);
    // Waits for a packet of that opcode and sub-type from the address
    // (low 12 bits), dispatching every other; 1 when it came, 0 on timeout or
    // when a dispatched packet changed the position state.
    int WaitForReply(uint8_t opcode, uint8_t subtype, uint16_t address, uint32_t ms);
    int AwaitReply(uint8_t opcode, uint8_t subtype, uint16_t address, uint32_t ms);
    // A card's logon reply (0x8E) and its configuration block (sub-type 2).
    void OnLogonReply(std::span<const uint8_t> packet, CCardDef& card, uint16_t location);
    void OnConfigBlockReply(std::span<const uint8_t> packet, CCardDef& card, uint16_t location);
    // 0x84 sub-type 1: a card's audio slots, set at its definition.
    void OnAudioSlotsPacket(std::span<const uint8_t> packet, uint16_t sender);
    // 0x8D sub-type 1: the result of an audio distribution card's T1 loop
    // connector test.
    void OnAdcLoopTest(std::span<const uint8_t> packet, CCardDef& card, uint16_t location);
    // Parts of the card start-up: the position data messages (0x94) by
    // sub-type, what a position card gets once configured (the audio slot
    // tables, the date and time, an audio distribution card's settings),
    // and the own PIC's channel settings, line assignments and DAM mask.
    void DispatchPositionData(std::span<const uint8_t> packet, uint8_t subtype, uint16_t sender);
    void SendAudioSlotTables(uint16_t address);
    void SendDateAndTime(uint16_t address);
    void SendAdcSettings(CCardDef& card, uint16_t address);
    void SendChannelSettings(const CPodInfo* pod);
    void BroadcastOwnLineAssignments();
    void SendDamMask(const CPodInfo* pod);
    // How many replies are awaited one inside the other: a packet handled
    // while a reply is awaited may await one of its own (a card configured
    // while another is), up to kMaxNestedReplyWaits deep; deeper, the wait
    // ends at once and the packets stay queued for the waits outside, so a
    // stream of such packets cannot grow the stack without bound.
    static constexpr int kMaxNestedReplyWaits = 8;
    int m_nReplyWaits = 0;

    // ---- Positions (CInitStrtPositions.cpp) ----

    // State 8: the cards on line and every other position initialized, or
    // the SCP's takeover from a temporary SCP.
    void StartSystem();
    // Sends a position everything it needs to start.
    void InitializePosition(uint16_t address, CCardDef& card);
    // A packet during the arbitration; 1 when the arbitration ended.
    int OnArbitrationPacket(std::span<const uint8_t> packet);
    void OnInitComplete();
    void OnPositionReady(uint16_t address);
    // Marks a position's card ready to be initialized: its ready flag set,
    // not initialized, to be logged on and put in service again.
    void MarkPositionReady(CRtPicInfo& pic);
    // At the end of the system start-up: the positions that said they were
    // ready during it and were not initialized by it are marked ready again;
    // true when there was one (the running step then initializes it).
    bool TakePositionsReadyDuringStartUp();
    // A bid from another position; 1 when the arbitration ended.
    int OnBid(std::span<const uint8_t> packet, uint16_t address);
    void SuspendSystemDiagnostics();
    void RestoreSystemDiagnostics();
    // The receiving side of the position messages; `sender` is the resolved
    // source address.
    void OnDiagPasswordPacket(std::span<const uint8_t> packet, uint16_t sender);
    void OnDiagSettingsPacket(std::span<const uint8_t> packet, uint16_t sender);
    void OnConfigRecordsPacket(std::span<const uint8_t> packet, uint16_t sender);
    void OnStatisticsRecordsPacket(std::span<const uint8_t> packet, uint16_t sender);
    void OnProgramFileQuery(std::span<const uint8_t> packet, uint16_t sender);
    void OnProgramFileReply(std::span<const uint8_t> packet, uint16_t sender);
    void OnShiftSettingsPacket(std::span<const uint8_t> packet, uint16_t sender);
    void OnLineAssignmentsPacket(std::span<const uint8_t> packet, uint16_t sender);

    // One line assignment record as the PIC keeps it and 0x99 carries it.
    using AssignmentRecord = std::array<uint8_t, 12>;
    // Appends the assigned records of a position's PIC, in record order.
    static void AppendAssignedRecords(const CRtPicInfo& pic, std::vector<AssignmentRecord>& records);
    // Sends line assignment records as 0x99 sub-type 0 to the destination,
    // 20 to a packet (byte 7 the count, byte 8 spare, the records from byte
    // 9); with a reply time, waits that long for 0x99 sub-type 1 from the
    // destination after each packet.
    void SendLineAssignments(uint16_t destination, std::span<const AssignmentRecord> records,
                             uint32_t replyMs);
    // The stored audio slot table `table` as 0x84 sub-type 2 to the
    // destination (its length kept).
    void SendAudioSlotTable(int table, uint16_t destination);
    // 0x84 sub-type 0: the card's first three audio slots and the
    // re-initialization byte; 0x84 sub-type 4: a line card's four slots.
    void SendCardAudioSlots(const CCardDef& card, uint16_t address, uint8_t reinit);
    void SendLineCardAudioSlots(const CCardDef& card, uint16_t address);
    // The diagnostic settings as 0x81 sub-type 0.
    void SendDiagSettings(uint16_t address,
                          std::span<const uint8_t, CDiagSettings::kDiagSettingsSize> settings);
    // Calls `visit` for every card that holds its slot in the card table, in
    // the order of the card indexes (cage * 16 + slot), with its index: the
    // order in which the cards are started and their audio slots listed.
    void ForEachSlottedCard(const std::function<void(CCardDef&, uint16_t)>& visit) const;

    // ---- Audio slots and redundancy (CInitStrtAudioSlots.cpp) ----

    void AllocateAudioSlots();
    void BuildAudioSlotPackets();
    void PairRedundantCards();

    // ---- CAM load (CInitStrtCam.cpp) ----

    // Loads the CAM when its logon reply asks for it; 1 when the CAM is
    // ready, 0 when the load failed.
    int ProgramCam(std::span<const uint8_t> reply);
    // The next packet of that opcode and sub-type from that source, other
    // packets dropped; null after the time. The packet stays valid until the
    // next packet is taken.
    const uint8_t* WaitForCamReply(uint8_t opcode, uint8_t subtype, uint8_t sourceHigh, uint8_t sourceLow,
                                   uint32_t ms);

    // ---- Collaborators and helpers for every part ----

    CStartUpTiming& Timing() const { return *m_pTiming; }
    CInitStatusDisplay& Display() const { return *m_pDisplay; }
    CStatisticsStore& Statistics() const { return *m_pStatistics; }
    CBackgroundDiagnostics& Diagnostics() const { return *m_pDiagnostics; }
    CCardTable& Cards() const { return *m_pCardTable; }
    CPositionStores& Position() const { return *m_pPositionState; }
    CRtLocalCicInfo& LocalCic() const { return *m_pLocalCic; }
    // The error log (null when none is installed).
    CErrorReportHost* ErrorLog() const;
    const CInitStrtServices& Services() const { return m_services; }

    // Posts a command to the main window (skipped without a sink).
    void Post(uint32_t id, intptr_t param = 0) const;
    void RaiseError(int code, uint16_t location) const;
    void ClearError(int code, uint16_t location) const;
    // Hands the current packet to the start-up thread's transmit thread.
    int Send();
    // A packet with a source other than the own address (0xFFFE, 0xFFFD).
    uint8_t* NewPacketFrom(uint16_t source, uint16_t destination, uint8_t opcode, uint8_t subtype,
                           uint16_t length);
    uint32_t Now() const;
    void Sleep(uint32_t ms) const;
    // Waits for a packet of the owning thread (see CStartUpTiming).
    void WaitForPacket(uint32_t ms) const;
    int GetState() const { return Position().GetState(); }
    void SetState(int state) { Position().SetState(state); }

    // The inbound packet at `packet` (from the owner's queue) as a span of its
    // framed size, at most 255 bytes.
    static std::span<const uint8_t> PacketSpan(const uint8_t* packet);
    // The owner's next inbound packet; empty when none waits.
    std::span<const uint8_t> NextInbound();
    // The own position's PIC definition in the card table; null when none.
    CPicInfo* OwnPic() const;
    // Sets the state unless exit was requested meanwhile (an "Exit" is
    // never lost to a later step); false when it was.
    bool AdvanceState(int state);
    // The number of card definitions of the system map.
    int CardDefinitionCount() const;

    // ---- Fields ----

    // 1 until the first arbitration (its window is the shorter one).
    int32_t m_nFirstArbitration = 1;
    // 1 when this SCP must take over from a temporary SCP.
    int32_t m_nTakeover = 0;
    // 1 while the notice of the non-responding PIC is shown.
    int32_t m_nPicMessageShown = 0;
    // The audio slot tables built at state 0.
    std::array<CardPacket::Buffer, kAudioSlotPacketMax> m_audioSlotPackets{};
    int32_t m_nAudioSlotPackets = 0;
    // Start of the wait in state 5.
    uint32_t m_dwWaitStart = 0;
    // The diagnostic settings in force before the system start-up, and the
    // zero settings put in force during it.
    std::array<uint8_t, CDiagSettings::kDiagSettingsSize> m_savedDiagSettings{};
    std::array<uint8_t, CDiagSettings::kDiagSettingsSize> m_clearedDiagSettings{};
    // 1 after the exit command was posted once.
    int32_t m_nExitPosted = 0;
    // The positions that said they were ready while this controlling position
    // started the system (state 8).
    std::vector<uint16_t> m_readyDuringStartUp;

private:
    // The card configuration records (0x94 sub-type 0) to a position;
    // false when a packet was not taken in time.
    bool SendConfigRecords(uint16_t address);
    // The statistics records (0x94 sub-type 4), two to a packet.
    void SendStatisticsRecords(uint16_t address);
    // Whether a resolved sender is a position's interface card.
    bool IsPositionSource(uint16_t sender) const;
    // Demo Mode and exit: nothing more to do until the thread is resumed
    // (waiting packets are dropped, nothing is sent).
    void IdleUntilResumed();
    // A logon request from the address to itself (0xFFFE the local CIC,
    // whose start-up record starts again; 0xFFFD the own PIC).
    void SendLogonRequest(uint16_t address);
    // The activity, then a second of progress in ten steps.
    void ShowProgressSecond(int activity);
    // A bid to all positions: sub-type 3 as the SCP, else 2; value 0.
    void SendBid();
    void StepWaitForInitialization();
    void StepRunning();

    CInitStrtServices m_services;
    // What the services leave null and no global provides.
    std::unique_ptr<CStartUpTiming> m_ownTiming;
    std::unique_ptr<CInitStatusDisplay> m_ownDisplay;
    std::unique_ptr<CStatisticsStore> m_ownStatistics;
    std::unique_ptr<CBackgroundDiagnostics> m_ownDiagnostics;
    CStartUpTiming* m_pTiming = nullptr;
    CInitStatusDisplay* m_pDisplay = nullptr;
    CStatisticsStore* m_pStatistics = nullptr;
    CBackgroundDiagnostics* m_pDiagnostics = nullptr;
    CCardTable* m_pCardTable = nullptr;
    CPositionStores* m_pPositionState = nullptr;
    CRtLocalCicInfo* m_pLocalCic = nullptr;
};
