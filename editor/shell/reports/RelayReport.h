#pragma once

#include <filesystem>
#include <list>
#include <memory>
#include <string>

class CQelMap;
class CReportFile;

// The auxiliary input and output keys of a screen group, screen by screen,
// grouped by the channel they are bound to: channels in byte order of their
// names, keys in port order.

// One reported key.
struct CRelayKeyRecord {
    std::string m_strChannelName;
    int m_bInput = 1;
    std::string m_strButtonName;
    std::string m_strScreenText;  // inputs only
    int m_nIoPort = 0;
    std::string m_strTypeText;
    int m_nInterlockCode = 0;  // outputs only
    int m_bAudibleAlarm = 0;   // inputs only
};
using CRelayRecordList = std::list<std::unique_ptr<CRelayKeyRecord>>;

// One channel of a screen with its records, for sorting the channels.
struct CRelayChannelEntry {
    std::string m_strChannelName;
    const CRelayRecordList* m_pRecords = nullptr;
};

std::string InputTypeText(int type);
std::string OutputTypeText(int type);
// Inserts before the first record whose port is not below the new one's, so
// a later key comes before earlier keys of the same port.
void InsertByPort(CRelayRecordList& list, std::unique_ptr<CRelayKeyRecord> record);
// Inserts before the first entry whose name is not below the new one's
// (byte-wise, case-sensitive).
void InsertByName(const CRelayChannelEntry& entry, std::list<CRelayChannelEntry>& list);

// The block of one screen file; nothing for a screen without auxiliary keys
// or one that cannot be read.
void WriteRelayScreen(const CQelMap& map, CReportFile& file, const std::filesystem::path& screen);
void WriteRelayChannel(CReportFile& file, const std::string& channel, const CRelayRecordList& records);
