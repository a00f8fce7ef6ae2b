#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>

#include "platform/CObject.h"
#include "platform/CTime.h"
#include "runtime/core/threads/CPacketRing.h"

class CBusyMuteInfo;
class CCardArray;
class CCardData;
class CCardDef;
class CPodInfo;
class CRtTrcInfo;
class CRtTriInfo;

// Position states of the start-up state machine.
enum EPositionState : int {
    PS_STARTING_LOCAL_INIT = 0,
    PS_CIC_LOGON = 1,
    PS_PIC_LOGON = 2,
    PS_PIC_NOT_RESPONDING = 3,
    PS_SCP_ARBITRATION = 4,
    PS_WAITING_FOR_INIT = 5,
    PS_INITIALIZING_QEL = 6,
    PS_COMPLETING_LOCAL_INIT = 7,
    PS_SYSTEM_START_UP = 8,
    PS_DEMO_MODE = 9,
    PS_RUNNING = 10,
    PS_EXIT_REQUESTED = 11,
};

// Where this operator position stands: start-up state, control role, own
// card address, diagnostic settings, expected software revisions, speaker
// levels, the pending ALI request and the small packet queues the status
// thread fills for the main thread. Accessors hold the one lock for the
// access itself and call nothing while holding it: files are read before it
// is taken and written after what they hold was copied under it. The fields
// marked "direct" are plain words written by the start-up handler before the
// other threads read them.
class CPositionState : public CObject {
public:
    static constexpr int kSpeakers = 15;
    static constexpr int kDiagSettingsSize = 36;
    static constexpr int kDiagPasswordSize = 10;
    static constexpr int kRevisionEntries = 8;
    static constexpr int kAliTextSize = 1024;
    static constexpr int kAliNumberSize = 36;
    static constexpr size_t kProgramVersionMax = 79;
    // Least time between two unforced saves of the local volumes.
    static constexpr uint32_t kVolumeSaveIntervalMs = 15000;
    // lassign.set: the own PIC's 64 line assignment records of 12 bytes.
    static constexpr int kAssignmentRecords = 64;
    static constexpr int kAssignmentRecordSize = 12;

    // The initial values, then the version information.
    CPositionState();

    // The program's version text (the project version compiled in) and the
    // modification times of the installed programs in the program folder
    // "c:\vexl\program": the position program "kelvont", the editor
    // "kelvowin" and the driver daemon "ovandra" (time 0 for a missing
    // file). Run by the constructor; run again after the root folder
    // changes.
    void ReadVersionInformation();

    int GetState() const;
    void SetState(int state);
    // Called with the old and the new state after each change of the
    // position state, outside the lock, on the thread that changed it (a
    // program that reports the start-up's progress installs one). Null
    // removes it.
    using StateObserver = std::function<void(int from, int to)>;
    void SetStateObserver(StateObserver observer);
    int GetInitMode() const;
    void SetInitMode(int mode);

    int IsScp() const;
    int IsTemporaryScp() const;
    // True for the SCP (by its flag, taken or not) or the temporary SCP: the
    // position that keeps the system's records and its ALI controllers.
    bool IsScpOrTemporaryScp() const;
    // True when this position initializes the system: it is the SCP and has
    // taken that role in this start-up, or it is the temporary SCP.
    bool IsControlling() const;
    void SetScp();
    void SetTemporaryScp();
    void ClearTemporaryScp();
    void ClearScp();
    void SetScpResigned(int flag);
    int IsScpResigned() const;
    void SetPriorityTransmit(int flag);
    int IsPriorityTransmit() const;
    void SetPicDownloadActive(int flag);
    int IsPicDownloadActive() const;

    uint8_t GetSpeakerLevel(int speaker) const;
    void SetSpeakerLevel(int speaker, uint8_t level);
    void SetSpeakerVolume(int speaker, uint8_t percent);
    std::array<uint8_t, kSpeakers> GetSpeakerVolumes() const;

    std::array<uint8_t, kDiagSettingsSize> GetDiagSettings() const;
    void SetDiagSettings(std::span<const uint8_t, kDiagSettingsSize> source);
    std::array<uint8_t, kDiagPasswordSize> GetDiagPassword() const;
    void SetDiagPassword(std::span<const uint8_t, kDiagPasswordSize> source);
    int IsCardPollingEnabled() const { return DiagSetting(0); }
    int IsTrcAudioTestEnabled() const { return DiagSetting(1); }
    int IsAudioBusTestEnabled() const { return DiagSetting(2); }
    int IsGscBusTestEnabled() const { return DiagSetting(3); }
    int IsAlarmToneEnabled() const { return DiagSetting(4); }
    int IsRedundantSwitchingEnabled() const { return DiagSetting(5); }
    int GetDiagSetting(int index) const { return DiagSetting(index); }
    // diagset.set: the 10-byte password, then the 36 bytes of settings. The
    // file holds a secret, so it is written owner-only; a short file
    // changes nothing. Paths are the caller's (default: the groups folder).
    int LoadDiagSettings(const std::string& path = DefaultDiagSettingsPath());
    int SaveDiagSettings(const std::string& path = DefaultDiagSettingsPath());
    static std::string DefaultDiagSettingsPath();

    void SetDamPresent(int dam, int flag);
    // 1 for every DAM when the local interface is the USB audio module (the
    // local CIC definition says so, or SetLocalInterfaceIsCam).
    int IsDamPresent(int dam) const;
    void SetDamNotResponding(int dam, int flag);
    int IsDamNotResponding(int dam) const;
    // The local interface is the USB audio module: every DAM counts as present.
    void SetLocalInterfaceIsCam(bool cam);

    // qelsoft.rev: up to 8 lines "KEY VERSION"; the revisions count only when
    // all 8 lines were read. Then the time and size of "qelmap.dat" and the
    // newest time of the "*.scn" files of the group folders, all from the
    // root folder.
    void LoadSoftwareRevisions(const std::string& path = DefaultRevisionsPath());
    static std::string DefaultRevisionsPath();
    int IsLatestRevision(int cardType, std::string_view revision) const;
    // The three characters of the type's latest revision and a terminating
    // zero: blanks until the revisions are read, "???" for a type without one.
    std::array<char, 4> GetLatestRevision(int cardType) const;
    std::string GetLatestCamRevision() const;
    bool AreRevisionsRead() const;
    // What LoadSoftwareRevisions found of the system map file and the
    // screen files (time 0 and size 0 when absent).
    CTime GetQelmapTime() const;
    int64_t GetQelmapSize() const;
    CTime GetNewestScreenTime() const;
    // The QEL programming file of the version information: the system map.
    CTime GetQelProgrammingFileTime() const { return GetQelmapTime(); }

    // The settings of the own position's PIC in the card table's position
    // map; null when the own address has no PIC there.
    CPodInfo* GetOwnPicInfo() const;
    // The system map's card name at the own address (cage = address >> 4,
    // slot = address & 15); empty when there is none.
    std::string GetPositionName() const;

    // channel << 12 | sub-index << 8 | cage << 4 | slot: the key of a
    // channel (a TRC frequency or a TRI receiver) in the busy lists and
    // volume entries. A null card gives the key of card index 0.
    static uint16_t MakeChannelKey(const CCardDef* card, int subIndex, int channel);
    static uint16_t MakeEntryKey(const CCardData& entry, int subIndex, int channel);
    // The key of the channel a busy/mute entry names: a TRC frequency
    // (sub-index 0, channel = its frequency position) or a TRI receiver
    // (sub-index = its number, channel 0).
    static uint16_t MakeEntryKey(const CBusyMuteInfo& entry);
    // Refills the local and cross busy maps from the busy/mute entries of
    // every TRC frequency of the card table.
    void BuildBusyLists();
    // 1 when the array (of selected TRC runtime objects) holds more than one
    // channel and one's local busy list at its current frequency holds
    // another's key at its current frequency. A null element ends the walk
    // over the lists with 0 and is skipped as a candidate.
    int HasLocalBusyPair(const CCardArray& cards) const;
    // 1 when an active (busy or transmitting) and ready TRC of the card
    // table holds the card's key at its current frequency in its local busy
    // list (busied from this position) or its cross busy list (busied from
    // another), each under its key at its reported frequency.
    int IsBusiedByActiveChannel(const CRtTrcInfo* card) const;

    // Brings the channel keys up to date from every working TRC and TRI of
    // the card table, then applies the local volume item with its
    // selections.
    void RefreshChannelStatus();
    // The status events of one TRC (k = its card index) or TRI (k = card
    // index; receiver n is k | n << 8) from its packed state.
    void RefreshTrcStatus(CRtTrcInfo& card, uint16_t k);
    void RefreshTriStatus(CRtTriInfo& card, uint16_t k);

    // VULOCAL.SET into the local volume item: a missing or damaged file
    // gives the item its defaults. Returns 1.
    int LoadLocalVolumes(const std::filesystem::path& path);
    // While volume saving is enabled and when forced or the last save is at
    // least 15 s back: captures the current volumes into the local volume
    // item and writes it to the file; 1 when written, else 0. A save within
    // the 15 s captures nothing (the capture walks every channel): the item
    // is brought up to date before it is next applied.
    int SaveLocalVolumes(const std::filesystem::path& path, int force, int argument);

    // lassign.set (the path in the current group's folder): the own PIC's 64
    // line assignment records, each stored at the number it carries (numbers
    // beyond 63 are skipped). A missing or short file changes nothing; 1
    // when the records were taken.
    int LoadLineAssignments(const std::filesystem::path& path);
    // Writes the own PIC's 64 records in number order; nothing in demo mode
    // or without an own PIC. 1 when written.
    int SaveLineAssignments(const std::filesystem::path& path);
    // Loads only when this position controls the system (it is the SCP and
    // has taken that role, or the temporary SCP).
    int LoadLineAssignmentsIfControlling(const std::filesystem::path& path);

    // The transmit count of the status bar: adds n; a count above 9999
    // starts again from 1 (9999 is taken off). Returns the new count.
    int AddTransmitCount(int n);
    int GetTransmitCount() const;
    // The technician starts the count again from 0.
    void ResetTransmitCount();

    int StartAliRequest(int trunk, std::string_view number);
    // Drops the pending request StartAliRequest began, for a request that
    // could not be sent: the next one need not wait out the 15 s.
    void CancelAliRequest();
    void ClearAliText();
    void AppendAliText(std::string_view text, size_t count);
    int IsAliPending() const;
    int TakeAliData(char* text, size_t textSize, char* number, size_t numberSize);
    // The group StartAliRequest last stored (0 before any).
    int GetAliRequestGroup() const;

    // The runtime object of the system's audio distribution card, set by the
    // card table's build (the card table owns it); null when there is none.
    void SetAdcCard(CCardDef* card);
    CCardDef* GetAdcCard() const;

    uint16_t GetOwnAddress() const { return m_wOwnAddress.load(); }
    // The card index of the own PIC (the circuit address bits of the own
    // address), as the card table and the position maps are keyed.
    uint16_t GetOwnCardIndex() const { return GetOwnAddress() & 0x0FFF; }
    void SetOwnAddress(uint16_t address) { m_wOwnAddress.store(address); }

    // Direct fields.
    std::atomic<uint16_t> m_wOwnAddress{0};
    std::atomic<int> m_nScpActive{0};
    std::atomic<uint16_t> m_wControllerAddress{0};
    std::atomic<int> m_nDiagWord{0};
    std::atomic<int> m_nHeadsetPlugged{0};
    std::atomic<int> m_nOffHook{0};
    std::atomic<int> m_nPhoneBookWord{0};
    std::atomic<int> m_nPhonePatchWord{0};
    std::atomic<int> m_nPhonePatchActive{0};
    std::atomic<int> m_nPhonePatchVox{0};
    std::atomic<int> m_nVolumeSavingEnabled{0};
    // Set while a phone book number waits for a line.
    std::atomic<int> m_nDialInProgress{0};
    // Version information, written by ReadVersionInformation before the
    // threads run.
    std::string m_strProgramVersion;
    CTime m_programTime;
    CTime m_driverTime;
    CTime m_editorTime;

    CSmallTSafeMsgQueue m_aniEmergencyClearQueue{10};
    CSmallTSafeMsgQueue m_cadMessageQueue{20};
    CSmallTSafeMsgQueue m_droppedCallQueue{5};

private:
    int DiagSetting(int index) const;

    mutable std::mutex m_lock;
    // Serialises the saves of diagset.set; never held with m_lock around file I/O.
    std::mutex m_diagFileLock;
    int m_nPriorityTransmit = 0;
    int m_nScp = 0;
    int m_nTemporaryScp = 0;
    int m_nState = PS_STARTING_LOCAL_INIT;
    std::shared_ptr<const StateObserver> m_stateObserver;
    int m_nInitMode = 1;
    std::array<uint8_t, kSpeakers> m_speakerLevels;
    std::array<uint8_t, kSpeakers> m_speakerVolumes{};
    std::array<uint8_t, kDiagSettingsSize> m_diagSettings{};
    std::array<uint8_t, kDiagPasswordSize> m_diagPassword{};
    bool m_bRevisionsRead = false;
    std::array<std::array<char, 4>, kRevisionEntries> m_revisions{};
    std::array<int, 3> m_damPresent{1, 0, 0};
    std::array<int, 3> m_damNotResponding{0, 0, 0};
    bool m_bLocalIsCam = false;
    int m_nScpResigned = 0;
    CCardDef* m_pAdcCard = nullptr;
    int m_nPicDownloadActive = 0;
    std::array<char, kAliTextSize> m_aliText{};
    int m_nAliPending = 0;
    int m_nAliTrunk = 0;
    uint32_t m_dwAliRequestTick = 0;
    std::array<char, kAliNumberSize> m_aliNumber{};
    CTime m_qelmapTime;
    int64_t m_nQelmapSize = 0;
    CTime m_newestScreenTime;
    int m_nTransmitCount = 0;
    // Tick of the last local volume save; none before the first.
    bool m_bVolumesSaved = false;
    uint32_t m_dwLastVolumeSave = 0;
    // A save skipped within the interval left the local volume item behind
    // the channels (with the channels' entries when it asked for them).
    bool m_bVolumeCapturePending = false;
    int m_nPendingCaptureArgument = 0;
};

// The position's one state object, built first of the runtime globals.
CPositionState& ThePositionState();

// ThePositionState().IsControlling().
bool IsControllingPosition();
