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

#include "platform/CTime.h"
#include "runtime/core/state/CPositionStores.h"

class CBusyMuteInfo;
class CCardArray;
class CCardDef;
class CCardData;
class CPodInfo;
class CRtTrcInfo;
class CRtTriInfo;

// Where this operator position stands: the small stores it is built on
// (start-up state and role, diagnostic settings, audio cards, software
// revisions, the pending ALI request, the status thread's queues) and, on
// top of them, the speaker levels, the channel keys and busy lists, the
// local volumes, the line assignments, the transmit count and the version
// information. Accessors hold the one lock for the access itself and call
// nothing while holding it: files are read before it is taken and written
// after what they hold was copied under it. The fields marked "direct" are
// plain words written by the start-up handler before the other threads read
// them.
class CPositionState : public CPositionStores {
public:
    static constexpr int kSpeakers = 15;
    static constexpr size_t kProgramVersionMax = 79;
    // Least time between two unforced saves of the local volumes.
    static constexpr uint32_t kVolumeSaveIntervalMs = 15000;

    // The initial values, then the version information.
    CPositionState();

    // The program's version text (the project version compiled in) and the
    // modification times of the installed programs in the program folder
    // "c:\vexl\program": the position program "kelvont", the editor
    // "kelvowin" and the driver daemon "ovandra" (time 0 for a missing
    // file). Run by the constructor; run again after the root folder
    // changes.
    void ReadVersionInformation();

    uint8_t GetSpeakerLevel(int speaker) const;
    void SetSpeakerLevel(int speaker, uint8_t level);
    void SetSpeakerVolume(int speaker, uint8_t percent);
    std::array<uint8_t, kSpeakers> GetSpeakerVolumes() const;

    // 1 for every DAM when the local interface is the USB audio module (the
    // local CIC definition says so, or SetLocalInterfaceIsCam).
    int IsDamPresent(int dam) const override;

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

    // Direct fields.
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

private:
    mutable std::mutex m_lock;
    std::array<uint8_t, kSpeakers> m_speakerLevels;
    std::array<uint8_t, kSpeakers> m_speakerVolumes{};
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
