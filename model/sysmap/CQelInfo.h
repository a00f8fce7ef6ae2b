#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "model/cards/CCardDef.h"
#include "model/keys/CKeyDefault.h"
#include "model/sysmap/CAniListEntry.h"
#include "platform/CObject.h"

// The system map ("QELMAP.DAT"): every card definition by card name, the
// system-wide settings and the key defaults of the function types. The
// whole file is this object's block. The maps are kept sorted by key bytes,
// so every save writes them in the same order.
//
// Block (version 15): DWORD version; WORD cage count; WORD card counts of
// type codes 0, 1, 2, 3, 5; WORD diagnostics print switch (always 0), WORD
// reserved A, diagnostics print positions (2 strings); WORD statistics print
// interval, shift duration, shift starting time, statistics print switch,
// reserved B; statistics print positions (2 strings); SCP positions (2
// strings); WORD busy/mute method; WORD total assignments (since 3); float
// side tone level (since 4); ANI lists MDC-1200 and GE-Star (since 5);
// netclock position string, BYTE enabled, WORD baud rate (since 6); BYTE
// print positions statistics, BYTE print all channels (since 7); BYTE EFJ
// enabled (since 8); BYTE CAD enabled, CAD position string, DWORD CAD baud
// rate (since 9); ANI list Transcrypt (since 10); server name string, DWORD
// server address (since 11); DWORD ALI request mode, 6 ALI strings, 9 DWORD
// ALI settings (since 12); PSAP area code string (since 13); BYTE print E911
// call info, DWORD E911 call printing mode (since 14); DWORD netclock format
// (since 15); then in every version the key defaults (count, then per entry
// WORD function type id and CKeyDefault record) and the card definitions
// (count, then per entry card name and card definition record). Each ANI
// list is a count, then per entry the caller id and a CAniListEntry record.
class CQelInfo : public CObject {
    DECLARE_SERIAL_CLASS(CQelInfo)
public:
    static constexpr uint32_t kVersion = 15;
    // Card type codes 0 to 9 have a count; codes 0, 1, 2, 3 and 5 are stored.
    static constexpr size_t kCardCountCodes = 10;
    static constexpr size_t kNpdCount = 4;

    // The ALI timing and port settings, in archive order.
    enum EAliSetting : size_t {
        kAliIdleBeforeHeartbeat,  // s, 5 to 300
        kAliHeartbeatInterval,    // s, 1 to 60
        kAliAckTimeout,           // ms, 100 to 5000
        kAliMessageTimeout,       // ms, 1000 to 30000
        kAliRetryCount,           // 1 to 5
        kAliBaudRate,             // index of kAliBaudRateChoices
        kAliDataBits,             // index of kAliDataBitsChoices
        kAliParity,               // index of kAliParityChoices
        kAliStopBits,             // index of kAliStopBitsChoices
        kAliSettingCount
    };
    static constexpr std::array<int32_t, kAliSettingCount> kAliSettingDefaults = {120, 10, 500, 6000, 2,
                                                                                  2,   1,  0,   0};

    using CardMap = std::map<std::string, std::unique_ptr<CCardDef>, std::less<>>;
    using AniList = std::map<std::string, std::unique_ptr<CAniListEntry>, std::less<>>;
    using KeyDefaultMap = std::map<uint16_t, std::unique_ptr<CKeyDefault>, std::less<>>;

    CQelInfo();
    ~CQelInfo() override;
    CQelInfo(const CQelInfo&) = delete;
    CQelInfo& operator=(const CQelInfo&) = delete;
    CQelInfo(CQelInfo&&) noexcept;
    CQelInfo& operator=(CQelInfo&&) noexcept;

    // Storing writes version 15 and sets the diagnostics print switch to 0
    // first. Loading reads the layout of the stored version (a version above
    // 15 as 15, one of 0 or less none of the settings); fields the version
    // neither carries nor sets keep their values; the ANI lists, key
    // defaults and card definitions are emptied first. A damaged block
    // raises CArchiveException and leaves the object part read.
    void Serialize(CArchive& ar) override;

    // Reads the system map from a file. On success the object holds the
    // file's content; when the file is missing or damaged it returns false
    // and the object holds the defaults of a new one, never a part of the
    // file.
    bool Load(const std::filesystem::path& path);
    // Writes the system map atomically; false leaves the old file as it was.
    bool Save(const std::filesystem::path& path);

    // A deep copy of everything the other map holds (cards, key defaults,
    // ANI lists, every setting, the card counts that are not stored too);
    // nothing when `other` is this map. The copy shares no object with the
    // other.
    CQelInfo& CopyFrom(const CQelInfo& other);
    // Takes the system settings the Advanced Setup edits from the other map:
    // the print, statistics, position, busy/mute, assignment, side tone,
    // Netclock, CAD, network server, ALI and E911 printing settings. The
    // cage count, the card counts, the EFJ trunking flag, the ANI lists, the
    // key defaults and the cards stay as they are.
    CQelInfo& CopySystemSettings(const CQelInfo& other);

    // Card definitions by card name (exact key).
    const CardMap& Cards() const { return m_cards; }
    CCardDef* LookupCard(std::string_view name) const;
    // Stores a definition under a name and returns the one it replaces (a
    // null definition removes the entry). The old definition is handed back
    // only once the new one is in: when storing fails (memory runs out) the
    // map still holds the old one and the new one is dropped.
    std::unique_ptr<CCardDef> SetCard(std::string_view name, std::unique_ptr<CCardDef> card);
    // Removes the definition stored under the name and returns it (null when none).
    std::unique_ptr<CCardDef> RemoveCard(std::string_view name);
    void RemoveAllCards() { m_cards.clear(); }
    // Moves the definition under the old name (the same object) to the new
    // name, deleting one stored there; false when the old name holds none.
    bool RenameCard(std::string_view oldName, std::string_view newName);

    // Key defaults by function type id.
    const KeyDefaultMap& KeyDefaults() const { return m_keyDefaults; }
    CKeyDefault* LookupKeyDefault(uint16_t functionTypeId) const;
    // Stores a key default (a null one removes the type's entry).
    void SetKeyDefault(uint16_t functionTypeId, std::unique_ptr<CKeyDefault> keyDefault);
    void RemoveKeyDefault(uint16_t functionTypeId) { m_keyDefaults.erase(functionTypeId); }

    uint16_t m_wCageCount = 3;
    std::array<uint16_t, kCardCountCodes> m_wCardCount{};
    uint16_t m_wDiagPrintSwitch = 0;
    uint16_t m_wReservedA = 0;
    std::string m_strDiagPrintPrimary;
    std::string m_strDiagPrintSecondary;
    uint16_t m_wStatsPrintInterval = 0;
    uint16_t m_wShiftDuration = 0;
    uint16_t m_wShiftStartTime = 0;
    uint16_t m_wStatsPrintSwitch = 0;
    uint16_t m_wReservedB = 0;
    std::string m_strStatsPrintPrimary;
    std::string m_strStatsPrintSecondary;
    // The first names the master setup position; the second is carried only.
    std::string m_strScpPosition;
    std::string m_strScpPosition2;
    float m_fSideToneLevel = -20.0F;
    uint16_t m_wBusyMuteMethod = 1;
    uint16_t m_wTotalAssignments = 0;
    AniList m_aniMdc1200;
    AniList m_aniGeStar;
    AniList m_aniTranscrypt;
    std::string m_strNetclockPosition;
    int32_t m_nNetclockEnabled = 0;
    uint16_t m_wNetclockBaudRate = 5;
    int32_t m_nNetclockFormat = 1;
    int32_t m_nPrintPositionStats = 1;
    int32_t m_nPrintAllChannels = 1;
    int32_t m_nEfjEnabled = 0;
    int32_t m_nCadEnabled = 0;
    std::string m_strCadPosition;
    int32_t m_nCadBaudRate = 5;
    std::string m_strServerName;
    // IPv4 address, first octet in the most significant byte; 0 = none.
    uint32_t m_dwServerAddress = 0;
    // How the position asks for ALI: seven digits only, ten digits only or
    // automatic.
    static constexpr int32_t kAliRequestSevenDigits = 0;
    static constexpr int32_t kAliRequestTenDigits = 1;
    static constexpr int32_t kAliRequestAutomatic = 2;
    int32_t m_nAliRequestMode = kAliRequestAutomatic;
    std::string m_strAliPrimary;
    std::string m_strAliSecondary;
    std::array<std::string, kNpdCount> m_strNpd;
    std::array<int32_t, kAliSettingCount> m_nAliSettings = kAliSettingDefaults;
    std::string m_strPsapAreaCode;
    int32_t m_nPrintE911CallInfo = 0;
    int32_t m_nE911PrintMode = 0;

private:
    void Store(CArchive& ar) const;
    void LoadFrom(CArchive& ar);
    // Items of a version 6 file and later (netclock onwards), by version.
    void LoadLaterItems(CArchive& ar, int32_t version);

    KeyDefaultMap m_keyDefaults;
    CardMap m_cards;
};
