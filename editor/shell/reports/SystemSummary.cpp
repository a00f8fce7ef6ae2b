/*
 * Writes the system-wide part of the configuration report: card totals, cage settings, operators
 * and the ALI setup. WriteSystemSummary calls one writer per section, and their order is the order
 * in the file. Most values come straight from the map's CQelInfo, while the operator list and the
 * ALI text layout are read from side files in the groups folder. Line42 and kRule give the
 * sections their common look, and CaseFreeOrder sorts the operator and ANI lists.
 */
#include "editor/shell/reports/SystemSummary.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "editor/shell/reports/CReportFile.h"
#include "model/CodeNameTable.h"
#include "model/sidefiles/CE911AliTextDefs.h"
#include "model/sidefiles/COpPasswordList.h"
#include "model/sysmap/CQelMap.h"
#include "platform/Cp1252Case.h"
#include "platform/FileSystem.h"

namespace {

const std::string kRule = Repeat('-', 56);

constexpr CCodeName kPrintIntervals[] = {{0, "Disabled"}, {1, "Hour"}, {2, "Shift"},
                                         {3, "Day"},      {4, "Week"}, {5, "Month"}};
constexpr CCodeName kShiftDurations[] = {{0, "8 hours"}, {1, "12 hours"}};
// The single-digit hours carry a leading blank so that they line up with 10:00 and 11:00.
constexpr CCodeName kShiftStarts[] = {{0, "12:00 AM"}, {1, " 1:00 AM"}, {2, " 2:00 AM"},  {3, " 3:00 AM"},
                                      {4, " 4:00 AM"}, {5, " 5:00 AM"}, {6, " 6:00 AM"},  {7, " 7:00 AM"},
                                      {8, " 8:00 AM"}, {9, " 9:00 AM"}, {10, "10:00 AM"}, {11, "11:00 AM"}};
constexpr CCodeName kBusyMuteMethods[] = {{1, "1-way"}, {2, "2-way"}};

// A value line: the label padded to 42 characters.
std::string Line42(const char* label, const std::string& value) {
    return Printf("%-42s%s\n", label, value.c_str());
}

// Keys of a map in name order ignoring case; equal names keep map order.
template <class Map>
std::vector<typename Map::const_iterator> CaseFreeOrder(const Map& map) {
    std::vector<typename Map::const_iterator> order;
    for (auto it = map.begin(); it != map.end(); ++it) {
        order.push_back(it);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return ToLowerCp1252(a->first) < ToLowerCp1252(b->first);
    });
    return order;
}

// Counts by walking all the cards. WriteCounts needs it for TR-TEL, QPL and QTI, while for the
// other types it reads the count held in m_wCardCount.
int CountCards(const CQelMap& map, int type) {
    return static_cast<int>(
        std::count_if(map.m_qelInfo.Cards().begin(), map.m_qelInfo.Cards().end(),
                      [type](const auto& entry) { return entry.second->GetCardType() == type; }));
}

void WriteCounts(const CQelMap& map, CReportFile& file) {
    const CQelInfo& info = map.m_qelInfo;
    file.WriteString("\n\n--------------------\nTOTAL CARD SUMMARY\n--------------------\n");
    const struct {
        const char* label;
        int count;
    } counts[] = {
        {"PIC:", info.m_wCardCount[kCardTypePic]},    {"TRC:", info.m_wCardCount[kCardTypeTrc]},
        {"TRI:", info.m_wCardCount[kCardTypeTri]},    {"PIC-AD:", info.m_wCardCount[kCardTypeAdc]},
        {"TR-TEL:", CountCards(map, kCardTypeTrTel)}, {"QPL:", CountCards(map, kCardTypeQpl)},
        {"QTI:", CountCards(map, kCardTypeQti)},      {"Total Cages:", info.m_wCageCount},
    };
    for (const auto& [label, count] : counts) {
        // The line break comes first, so the last total ends without one; WriteSettings opens with
        // two breaks to end that line and leave a blank one.
        file.WriteString(Printf("\n%-15s %3d", label, count));
    }
}

void WriteSettings(const CQelInfo& info, CReportFile& file) {
    file.WriteString("\n\n" + kRule);
    file.WriteString("\nCARD CAGE ADVANCED SETUP\n" + kRule);

    file.WriteString("\n\nDiagnostics:\n" + kRule + "\n");
    file.WriteString(Line42("Diagnostics Print Position (Primary):", info.m_strDiagPrintPrimary) +
                     Line42("Diagnostics Print Position (Secondary):", info.m_strDiagPrintSecondary));
    // Two settings make one answer: the flag decides between No and printing at all, and the mode
    // matters only when the flag is set. Mode 1 gives "Always", any other mode the server text.
    std::string e911 = "No";
    if (info.m_nPrintE911CallInfo != 0) {
        e911 = info.m_nE911PrintMode == 1 ? "Always" : "Only if server is down";
    }
    file.WriteString(Line42("Print E911 Call Info.:", e911));
    file.WriteString("\n");

    file.WriteString("STATISTICS: \n" + kRule + "\n");
    file.WriteString(
        Line42("Statistics Print Interval:", FindNameByCode(info.m_wStatsPrintInterval, kPrintIntervals)) +
        Line42("Shift Duration:", FindNameByCode(info.m_wShiftDuration, kShiftDurations)) +
        Line42("Shift Starting Time:", FindNameByCode(info.m_wShiftStartTime, kShiftStarts)) +
        Line42("Statistics Print Position (Primary):", info.m_strStatsPrintPrimary) +
        Line42("Statistics Print Position (Secondary):", info.m_strStatsPrintSecondary) + "\n");

    file.WriteString("MISCELLANEOUS:\n" + kRule + "\n");
    // Both SCP positions share one line: the first in full, ten blanks, then at most 28 characters
    // of the second.
    file.WriteString(Line42("Master Setup Position (SCP):",
                            info.m_strScpPosition + Repeat(' ', 10) + Cut(info.m_strScpPosition2, 28)) +
                     Line42("Alert/Paging Side Tone Level:",
                            Printf("%-7.2f dB", static_cast<double>(info.m_fSideToneLevel))) +
                     Line42("Busy Mute Method:", FindNameByCode(info.m_wBusyMuteMethod, kBusyMuteMethods)) +
                     Line42("Total Assignment Place Holders:", Printf("%-4d", info.m_wTotalAssignments)));

    file.WriteString("\nNETCLOCK\n");
    file.WriteString(kRule + "\n");
    file.WriteString(Line42("Netclock Enabled:", info.m_nNetclockEnabled != 0 ? "Yes" : "No"));
    file.WriteString(Line42("Netclock PIC:", info.m_strNetclockPosition));
    // The stored value is an index, not a speed: 2 prints as 1200, and anything outside 0 to 4 as
    // 9600. The CAD rate below is read the same way.
    file.WriteString(Line42("Netclock Baud Rate:", BaudRateText(info.m_wNetclockBaudRate)));
    file.WriteString(Line42("Netclock Format:", info.m_nNetclockFormat != 0 ? "Format 1" : "Format 0"));

    file.WriteString("\nANI ALIAS LISTS\n" + kRule + "\n");
    file.WriteString("Decoder Type:  MDC-1200\n\n");
    // The three decoder lists share one layout. An empty list still prints its column headings.
    WriteAniList(file, info.m_aniMdc1200);
    file.WriteString("\nDecoder Type:  GE-Star\n\n");
    WriteAniList(file, info.m_aniGeStar);
    file.WriteString("\nDecoder Type:  Transcrypt\n\n");
    WriteAniList(file, info.m_aniTranscrypt);

    file.WriteString("\nQEL CAD I/F\n" + kRule + "\n");
    file.WriteString(Line42("QEL CAD Enabled:", info.m_nCadEnabled != 0 ? "Yes" : "No"));
    file.WriteString(Line42("QEL CAD I/F PIC:", info.m_strCadPosition));
    file.WriteString(Line42("Baud Rate:", BaudRateText(info.m_nCadBaudRate)));

    file.WriteString("\nNETWORK\n" + kRule + "\n");
    file.WriteString(Line42("Server Name:", info.m_strServerName));
    const uint32_t ip = info.m_dwServerAddress;
    file.WriteString(
        Line42("Server IP Address:",
               Printf("%d.%d.%d.%d", static_cast<int>((ip >> 24) & 0xFF), static_cast<int>((ip >> 16) & 0xFF),
                      static_cast<int>((ip >> 8) & 0xFF), static_cast<int>(ip & 0xFF))));
}

void WriteOperators(const std::filesystem::path& groupsFolder, CReportFile& file) {
    // The headings are written before the file is loaded, so they appear even when no operator can
    // be listed.
    file.WriteString("\nOperators\n\n");
    file.WriteString(Printf("    %-32s%-16s\n", "Operator Name", "Login ID"));
    file.WriteString(Printf("    %-32s%-16s\n", "-------------", "--------"));
    COpPasswordList operators;
    // A damaged file lists nobody rather than the part read before the damage.
    if (operators.LoadFile(ResolveCaseInsensitive(groupsFolder, "OpPWords.dat")) == 0) {
        return;
    }
    // The map key is the login ID, so the list is sorted by login and not by the operator name in
    // the first column. An entry without data still prints its login beside an empty name.
    for (const auto& it : CaseFreeOrder(operators.Entries())) {
        const std::string name = it->second ? it->second->m_strOperatorName : std::string();
        file.WriteString(Printf("    %-32s%-16s\n", name.c_str(), it->first.c_str()));
    }
}

void WriteAli(const CQelInfo& info, const std::filesystem::path& groupsFolder, CReportFile& file) {
    file.WriteString("\nALI CONFIGURATION\n" + kRule + "\n");
    // The text brings its own line break, which is why the line is built with Printf below and not
    // with Line42, which would add a second one. Modes other than 0 and 1 read as Automatic.
    std::string mode = "Automatic\n";
    if (info.m_nAliRequestMode == 0) {
        mode = "7 Digit Only\n";
    } else if (info.m_nAliRequestMode == 1) {
        mode = "10 Digit Only\n";
    }
    file.WriteString(Printf("%-42s", "ALI Request Mode:") + mode);
    // One array holds all the ALI numbers; the kAli constants name the positions. The idle and
    // heartbeat times are labelled in seconds, the two timeouts in milliseconds.
    const auto& ali = info.m_nAliSettings;
    file.WriteString(
        Printf("%-42s%d sec.\n", "ALI Idle Before Heartbeat:", ali[CQelInfo::kAliIdleBeforeHeartbeat]));
    file.WriteString(
        Printf("%-42s%d sec.\n", "ALI Heartbeat Interval:", ali[CQelInfo::kAliHeartbeatInterval]));
    file.WriteString(Printf("%-42s%d msec.\n", "ALI ACK Timeout Interval:", ali[CQelInfo::kAliAckTimeout]));
    file.WriteString(Printf("%-42s%d msec.\n", "ALI Message Timeout:", ali[CQelInfo::kAliMessageTimeout]));
    file.WriteString(Printf("%-42s%d\n", "ALI Request Retry Count:", ali[CQelInfo::kAliRetryCount]));
    file.WriteString(Line42("PSAP Area Code:", info.m_strPsapAreaCode));

    file.WriteString("\nE911 ALI TEXT MESSAGE\n" + kRule + "\n");
    auto loaded = std::make_unique<CE911AliTextDefs>();
    if (loaded->LoadFile(ResolveCaseInsensitive(groupsFolder, "AliDefs.dat")) == 0) {
        // Missing or damaged: the headings of an empty layout.
        loaded = std::make_unique<CE911AliTextDefs>();
    }
    const CE911AliTextDefs& defs = *loaded;
    // This is the length stored in the definitions, not a sum over the fields listed below.
    file.WriteString(Printf("%-42s%d\n", "Total ALI Text Message Length:", defs.m_nTotalLength));
    file.WriteString("\nField Definitions:\n\n");
    file.WriteString("    Position    Length    FieldName\n");
    file.WriteString("    --------    ------    ---------\n");
    // The definitions are keyed by name, but the report follows the position in the message, so
    // the fields are gathered as pointers and sorted by start. Null entries are dropped first
    // because the comparison dereferences both sides. Fields with the same start keep their map
    // order. The pointers stay valid as long as loaded does.
    std::vector<const CE911AliField*> fields;
    for (const auto& [name, field] : defs.m_fields) {
        if (field) {
            fields.push_back(field.get());
        }
    }
    std::stable_sort(fields.begin(), fields.end(),
                     [](const auto* a, const auto* b) { return a->m_nStart < b->m_nStart; });
    for (const CE911AliField* field : fields) {
        file.WriteString(
            Printf("    %-12d%-10d%s\n", field->m_nStart, field->m_nLength, field->m_strFieldName.c_str()));
    }

    file.WriteString("\nE911 ALI SETTINGS\n" + kRule + "\n");
    file.WriteString(Line42("Primary ALI Controller:", info.m_strAliPrimary));
    file.WriteString(Line42("Secondary ALI Controller:", info.m_strAliSecondary));
    file.WriteString("\nSerial Port Settings:\n\n");
    file.WriteString("    Item        Setting\n");
    file.WriteString("    ----        -------\n");
    // These codes differ from those of BaudRateText: here 1 is 2400, there it is 600. The two must
    // not be swapped. A code outside 1 to 3 prints as 1200, and a parity other than 1 or 2 as
    // None.
    const int baud = ali[CQelInfo::kAliBaudRate];
    const char* baudText = baud == 1 ? "2400" : baud == 2 ? "4800" : baud == 3 ? "9600" : "1200";
    const int parity = ali[CQelInfo::kAliParity];
    const char* parityText = parity == 1 ? "Odd" : parity == 2 ? "Even" : "None";
    file.WriteString(Printf("    %-12s%s\n", "Baud Rate", baudText));
    // Only 0 selects the smaller value, here and for the stop bits; any other number prints 8 data
    // bits or 2 stop bits.
    file.WriteString(Printf("    %-12s%s\n", "Data Bits", ali[CQelInfo::kAliDataBits] == 0 ? "7" : "8"));
    file.WriteString(Printf("    %-12s%s\n", "Parity", parityText));
    file.WriteString(Printf("    %-12s%s\n", "Stop Bits", ali[CQelInfo::kAliStopBits] == 0 ? "1" : "2"));

    file.WriteString("\nNumber Plan Digits (NPD):\n\n");
    file.WriteString("    NPD         Setting\n");
    file.WriteString("    ----        -------\n");
    // The array counts from 0 and the labels from 1, so m_strNpd[0] prints as "NPD 1".
    for (size_t i = 0; i < CQelInfo::kNpdCount; ++i) {
        const std::string label = Printf("NPD %d", static_cast<int>(i + 1));
        file.WriteString(Printf("    %-12s%s\n", label.c_str(), info.m_strNpd[i].c_str()));
    }
}

}  // namespace

void WriteAniList(CReportFile& file, const CQelInfo::AniList& list) {
    // The first column is only a 10-character indent, filled with a blank in each row. The
    // headings and entries share this format, so a width changed here moves them together.
    constexpr const char* kFormat = "%-10s%-12s%-14s%-32s";
    file.WriteString(Printf(kFormat, " ", "Caller ID", "Caller Name", "Group Name") + "\n");
    file.WriteString(Printf(kFormat, " ", "---------", "-----------", "----------") + "\n");
    for (const auto& it : CaseFreeOrder(list)) {
        const CAniListEntry* entry = it->second.get();
        // The cuts are narrower than the columns (6 of 12, 10 of 14), so the ID and name cannot
        // push the group out of line. IDs that differ only after the sixth character look the same
        // in the report, though each keeps its own row.
        const std::string id = Cut(it->first, 6);
        // An entry without data still gets a row, with its ID alone.
        const std::string name = entry ? Cut(entry->m_strCallerName, 10) : std::string();
        const std::string group = entry ? Cut(entry->m_strGroup, 32) : std::string();
        file.WriteString(Printf(kFormat, " ", id.c_str(), name.c_str(), group.c_str()) + "\n");
    }
}

// WriteCounts has to come first because its last line is ended by WriteSettings. The two side
// files are opened only by the last two calls, and a failed load there does not stop the rest of
// the summary.
void WriteSystemSummary(const CQelMap& map, const std::filesystem::path& groupsFolder, CReportFile& file) {
    WriteCounts(map, file);
    WriteSettings(map.m_qelInfo, file);
    WriteOperators(groupsFolder, file);
    WriteAli(map.m_qelInfo, groupsFolder, file);
}
