/*
 * Lists the auxiliary input and output keys of one screen file, grouped by channel.
 * WriteRelayScreen loads the screen, has MakeRecord turn each matching key into a plain record,
 * and files the records by channel name with InsertByPort keeping port order. Only when at least
 * one record exists does it write the screen heading and pass each channel to WriteRelayChannel.
 * The records live in a local map, and the sorted channel entries merely point into it.
 */
#include "editor/shell/reports/RelayReport.h"

#include <map>

#include "editor/shell/reports/CReportFile.h"
#include "editor/shell/reports/ReportScreen.h"
#include "model/FunctionTypeIds.h"
#include "model/functions/CAuxiliaryInput.h"
#include "model/functions/CAuxiliaryOutput.h"
#include "model/screens/CScreenFile.h"
#include "model/sysmap/CQelMap.h"

namespace {

// A local position binding is decided first and needs no card lookup; otherwise an empty card name
// becomes a fixed text, so keys without a known card still share one group.
std::string ChannelName(const CQelMap& map, const CData& function) {
    if (function.m_wBindingKind == BIND_LOCAL_POSITION) {
        return "LOCAL POSITION";
    }
    std::string name = map.GetCardNameByData(function.m_card);
    return name.empty() ? std::string("UNKNOWN CHANNEL") : name;
}

// The key must have a function, since it is dereferenced at once; WriteRelayScreen filters out
// keys without one. Returns null when the function object is neither auxiliary class, even if the
// key's type id said so.
std::unique_ptr<CRelayKeyRecord> MakeRecord(const CQelMap& map, const CKelvoKey& key) {
    const CData* function = key.GetFunction();
    auto record = std::make_unique<CRelayKeyRecord>();
    record->m_strChannelName = ChannelName(map, *function);
    record->m_strButtonName = key.m_offLook.m_strText;
    if (const auto* input = DynamicDowncast<CAuxiliaryInput>(function)) {
        record->m_bInput = 1;
        record->m_strScreenText = input->m_strScreenName;
        record->m_nIoPort = input->m_wIoPort;
        // The record keeps only whether a tone is set: 0 means no alarm, any other value counts as
        // one.
        record->m_bAudibleAlarm = input->m_fAlarmTone != 0.0f ? 1 : 0;
        record->m_strTypeText = InputTypeText(input->m_wInputType);
    } else if (const auto* output = DynamicDowncast<CAuxiliaryOutput>(function)) {
        record->m_bInput = 0;
        record->m_nIoPort = output->m_wIoPort;
        record->m_strTypeText = OutputTypeText(output->m_wOutputType);
        record->m_nInterlockCode = output->m_wInterlockCode;
    } else {
        return nullptr;
    }
    return record;
}

}  // namespace

std::string InputTypeText(int type) {
    switch (type) {
        case 0:
            return "Input";
        case 1:
            return "Latched Input";
        case 2:
            return "Latched Input w/ Cross Indicate";
        default:
            return {};
    }
}

std::string OutputTypeText(int type) {
    switch (type) {
        case 0:
            return "Alternate Action";
        case 1:
            return "Momentary";
        case 2:
            return "Output On";
        case 3:
            return "Output Off";
        case 4:
            return "Alternate With Headset";
        default:
            return {};
    }
}

// Takes ownership of the record. With ports 2 and 5 in the list, a new 5 stops at the old 5 and
// goes between the two.
void InsertByPort(CRelayRecordList& list, std::unique_ptr<CRelayKeyRecord> record) {
    auto it = list.begin();
    while (it != list.end() && (*it)->m_nIoPort < record->m_nIoPort) {
        ++it;
    }
    list.insert(it, std::move(record));
}

// Copies the entry, but the copy still points at the caller's record list, which must outlive the
// sorted list.
void InsertByName(const CRelayChannelEntry& entry, std::list<CRelayChannelEntry>& list) {
    auto it = list.begin();
    while (it != list.end() && it->m_strChannelName.compare(entry.m_strChannelName) < 0) {
        ++it;
    }
    list.insert(it, entry);
}

void WriteRelayChannel(CReportFile& file, const std::string& channel, const CRelayRecordList& records) {
    constexpr const char* kText = "%-16s%-26s%-12s%-s\n";
    for (const auto& record : records) {
        file.WriteString(Printf("\n%-16s%-26s%-12s%-s\n", "BUTTON NAME:", record->m_strButtonName.c_str(),
                                "I/O TYPE:", record->m_bInput != 0 ? "Input" : "Output"));
        // Ports count from 0: 0 to 11 print as 1 to 12, 12 prints as Tel 1 and anything higher as
        // Tel 2.
        if (record->m_nIoPort > 11) {
            file.WriteString(Printf(kText, "CHANNEL:", channel.c_str(),
                                    "I/O PORT:", record->m_nIoPort == 12 ? "Tel 1" : "Tel 2"));
        } else {
            file.WriteString(Printf("%-16s%-26s%-12s%-4d\n", "CHANNEL:", channel.c_str(),
                                    "I/O PORT:", record->m_nIoPort + 1));
        }
        if (record->m_bInput != 0) {
            file.WriteString(Printf(kText, "SCREEN:", record->m_strScreenText.c_str(),
                                    "TYPE:", record->m_strTypeText.c_str()));
            file.WriteString(
                Printf("%-16s%-26s\n", "AUDIBLE ALARM:", record->m_bAudibleAlarm != 0 ? "Yes" : "No"));
        } else {
            file.WriteString(Printf("%-16s%-26d%-12s%-s\n", "INTERLOCK CODE:", record->m_nInterlockCode,
                                    "TYPE:", record->m_strTypeText.c_str()));
        }
        file.WriteString("\n");
    }
}

void WriteRelayScreen(const CQelMap& map, CReportFile& file, const std::filesystem::path& screen) {
    const std::unique_ptr<CScreenFile> document = LoadReportScreen(screen);
    if (!document) {
        return;
    }
    // Records by channel name (case-sensitive).
    std::map<std::string, CRelayRecordList> channels;
    for (const auto& key : document->Keys()) {
        if (!key || key->GetFunction() == nullptr ||
            (key->m_wFunctionTypeId != FunctionTypeId::AuxiliaryInput &&
             key->m_wFunctionTypeId != FunctionTypeId::AuxiliaryOutput)) {
            continue;
        }
        std::unique_ptr<CRelayKeyRecord> record = MakeRecord(map, *key);
        if (!record) {
            continue;
        }
        // The list is looked up in a statement of its own because the name is read from the
        // record, which the next line moves away. A channel is created only once it has a record,
        // so the emptiness test below also means no keys were found.
        CRelayRecordList& list = channels[record->m_strChannelName];
        InsertByPort(list, std::move(record));
    }
    if (channels.empty()) {
        return;
    }
    std::string name = screen.filename().string();
    // Cuts at the first dot, not the last: "A.B.X" becomes "A". A name that starts with a dot is
    // kept whole.
    if (const size_t dot = name.find('.'); dot != std::string::npos && dot > 0) {
        name.resize(dot);
    }
    const std::string rule = Repeat('-', 91);
    file.WriteString("\n" + rule + "\n" + Printf("%-15s%-s\n", "SCREEN NAME:", name.c_str()) + rule + "\n");
    // Holds pointers into channels, so that map must stay unchanged until the output loop below
    // has finished.
    std::list<CRelayChannelEntry> order;
    for (const auto& [channel, records] : channels) {
        InsertByName(CRelayChannelEntry{channel, &records}, order);
    }
    for (const CRelayChannelEntry& entry : order) {
        WriteRelayChannel(file, entry.m_strChannelName, *entry.m_pRecords);
    }
}
