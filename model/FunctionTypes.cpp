#include "model/FunctionTypes.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr std::array kFunctionTypes = std::to_array<FunctionTypeInfo>({
    {1, "CAlert", "Alert", 0x10A2},
    {2, "CAllMute", "All Mute", 0x0012},
    {3, "CAssignmentPlaceHolder", "Assignment Place Holder", 0x1000},
    {4, "CAssignableChannel", "Assignable Channel", 0x0012},
    {5, "CAssignablePosition", "Assignable Position", 0x0044},
    {6, "CAssignmentStatusDisplay", "Assignment Status Display", 0x4000},
    {8, "CAuxiliaryInput", "Auxiliary Input", 0x244A},
    {9, "CAuxiliaryOutput", "Auxiliary Output", 0x244A},
    {10, "CBaseIntercom", "Base Intercom", 0x10A2},
    {11, "CBurstToneKey", "Burst Tone Key", 0x1002},
    {12, "CChangeScreen", "Change Screen", 0x4000},
    {13, "CChangeScreenPrevious", "Change Screen Previous", 0x4000},
    {14, "CChannelCell", "Channel Cell", 0x1813},
    {16, "CChannelFrequency", "Channel Frequency", 0x10A2},
    {17, "CChannelMute", "Channel Mute", 0x1032},
    {18, "CChannelPatch", "Channel Patch", 0x1032},
    {19, "CChannelPatchClear", "Channel Patch Clear", 0x0001},
    {20, "CChannelPositionTakeover", "Channel/Position Takeover", 0x1242},
    {21, "CChannelVolume", "Channel Volume", 0x1012},
    {22, "CDTMFBurstTone", "DTMF Burst Tone", 0x1002},
    {23, "CDateTimeSet", "Date/Time Set", 0x4000},
    {24, "CEncoderClear", "Encoder Clear", 0x4000},
    {25, "CEncoderFormat", "Encoder Format", 0x4000},
    {26, "CEncoderPad", "Encoder Pad", 0x4000},
    {27, "CEncoderPicklist", nullptr, 0x4000},
    {28, "CEncoderProgram", "Encoder Program", 0x4000},
    {29, "CEncoderSend", "Encoder Send", 0x4000},
    {30, "CEncoderSingleButton", "Encoder Single Button", 0x0002},
    {31, "CEncoderStack", "Encoder Stack", 0x4000},
    {32, "CHelp", nullptr, 0x4000},
    {33, "CMacroDesignMode", "Macro Design Mode", 0x4000},
    {34, "CMacroRunMode", "Macro Run Mode", 0x4000},
    {36, "CMacroTimeDelay", "Macro Time Delay", 0x4000},
    {37, "CMonitor", "Monitor", 0x10A2},
    {38, "COnKeyHelp", "On Key Help", 0x4000},
    {39, "CPhoneHold", "Phone Hold", 0x4000},
    {40, "CPhonePatch", "Phone Patch", 0x0080},
    {42, "CPositionIntercom", "Position Intercom", 0x0004},
    {43, "CPublicAddress", "Public Address", 0x000A},
    {44, "CR2Mute", "R2 Mute", 0x10A2},
    {45, "CRecorder", "Recorder (External)", 0x4000},
    {46, "CRepeaterDisable", "Repeater Disable", 0x10A2},
    {47, "CSelect", "Select", 0x1032},
    {48, "CSelectGroup", "Select Group", 0x4000},
    {49, "CSelectMonitor", "Select Monitor", 0x4000},
    {50, "CSelfRepeat", "Self Repeat", 0x10A2},
    {51, "CSerialCADInterface", "Serial CAD Interface", 0x4000},
    {52, "CSerialOutput", "Serial Output", 0x4000},
    {53, "CSimulSelect", "Simul Select", 0x4000},
    {54, "CSpeakerOverride", "Speaker Override", 0x4000},
    {55, "CSpeakerVolume", "Speaker Volume", 0x4000},
    {56, "CStatisticsClear", "Statistics Clear", 0x4000},
    {57, "CStatisticsPrint", "Statistics Print", 0x4000},
    {58, "CTelephoneOnline", "Telephone On-line", 0x4000},
    {59, "CTransmit", "Transmit", 0x1082},
    {60, "CUnselect", "Unselect", 0x4000},
    {61, "CVolumeMacro", "Volume Macro", 0x4000},
    {62, "CVoterCell", "Voter Cell", 0x000A},
    {63, "CVoterControl", "Voter Control", 0x4000},
    {66, "CWindowDone", "Window Done", 0x4000},
    {67, "CWindowTimer", "Window Timer", 0x4000},
    {68, "CAudioDistribution", "Audio Distribution", 0x4000},
    {69, "CEIPAlert", "EIP Alert", 0x10A2},
    {70, "CEncoderEntryDisplay", "Encoder Entry Display", 0x4000},
    {71, "CMessageBoxReceive", "Message Box Receive", 0x4000},
    {72, "CMessageBoxSend", "Message Box Send", 0x4000},
    {73, "CPriorityTransmit", "Priority Transmit", 0x0040},
    {74, "CPhoneBookDisplay", "Phone Book Display", 0x0040},
    {75, "CPhoneBookAdd", "Phone Book Add", 0x0040},
    {76, "CPhoneBookDelete", "Phone Book Delete", 0x0040},
    {77, "CPhoneBookEdit", "Phone Book Edit", 0x0040},
    {78, "CPhoneBookDial", "Phone Book Dial", 0x0040},
    {79, "CPhoneBookSearch", "Phone Book Search", 0x0040},
    {80, "CRecorderInternal", "Recorder (Internal)", 0x4000},
    {81, "CRecorderPlayLast", "Recorder Play Last", 0x4000},
    {82, "CAniMessageDisplay", "ANI Message Display", 0x0002},
    {83, "CAniEmergencyMessageClear", "ANI Emergency Message Clear", 0x0002},
    {84, "CAniEIndicator", "ANI Emergency Indicator", 0x0002},
    {85, "CEFJAllCall", "EFJ All Call", 0x0001},
    {86, "CEFJAssignableGroup", "EFJ Assignable Group", 0x10A2},
    {87, "CEFJBreakIn", "EFJ Break In", 0x0001},
    {88, "CEFJCallQueue", "EFJ Call Queue", 0x0001},
    {89, "CEFJCallQueueAnswer", "EFJ Call Queue Answer", 0x0001},
    {90, "CEFJEmergency", "EFJ Emergency", 0x0001},
    {91, "CEFJEmergencyClear", "EFJ Emergency Clear", 0x0001},
    {92, "CEFJEmergencyQueue", "EFJ Emergency Queue", 0x0001},
    {93, "CEFJEncryption", "EFJ Encryption", 0x0001},
    {94, "CEFJGroupCell", "EFJ Group Cell", 0x0001},
    {95, "CEFJGroupVolume", "EFJ Group Volume", 0x0001},
    {96, "CEFJListen", "EFJ Listen", 0x0001},
    {97, "CEFJUIDInterrogate", "EFJ UID Interrogate", 0x0001},
    {98, "CEFJUIDDirectCall", "EFJ UID Direct Call", 0x0001},
    {99, "CEFJUIDSelectCall", "EFJ UID Select Call", 0x0001},
    {100, "CEFJUIDPtt", "EFJ UID PTT", 0x0001},
    {101, "CAniVotedDisplay", "ANI Voted Display", 0x0002},
    {102, "CAniVotedSelect", "ANI Voted Select", 0x0002},
    {103, "CPhoneCell", "Phone Cell", 0x4000},
    {104, "CPhoneRelease", "Phone Release", 0x4000},
    {105, "CPhoneDigit", "Phone Keypad Digit", 0x4000},
    {106, "CPhoneDisplay", "Phone Dial Display", 0x4000},
    {107, "CPhoneSpeedDial", "Phone Speed Dial", 0x4000},
    {108, "CPhoneRedial", "Phone Redial", 0x4000},
    {109, "CPhoneFlash", "Phone Flash", 0x4000},
    {110, "CPhoneSuperRelease", "Phone Supervisory Release", 0x4000},
    {111, "CPhoneConf", "Phone Conference", 0x4000},
    {112, "CPosLastCall", "Position Last Call", 0x0040},
    {113, "CPosIcSelect", "Position Intercom Select", 0x0040},
    {114, "CPosVolControl", "Position Volume", 0x0040},
    {115, "CPosVolMacro", "Position Volume Macro", 0x0040},
    {116, "CPosAllMute", "Position All Mute", 0x0040},
    {117, "CChangeScreenGroup", "Change Screen Group", 0x4000},
    {118, "CAudioDistDisp", "Audio Dist. Display", 0x4000},
    {119, "CBurstToneDisplay", "Burst Tone Display", 0x1002},
    {120, "CAlertMic", "Alert Tone Live", 0x0040},
    {121, "CCallerIDDisplay", "Phone Caller ID Display", 0x4000},
    {122, "CCallerIDClear", "Phone Caller ID Clear", 0x4000},
    {123, "CLogOut", "Log Out", 0x4000},
    {124, "CPhoneHoldPickup", "Phone Hold Pickup", 0x4000},
    {125, "CPhoneAnswer", "Phone Answer", 0x4000},
    {126, "CPhoneOutgoing", "Phone Outgoing Line", 0x4000},
    {127, "CEIPOff", "EIP Alert Off", 0x0040},
    {128, "CStatisticsSet", "Statistics Set Interval", 0x4000},
    {129, "CE911CallQueueDisplay", "E911 Call Queue Display", 0x4000},
    {130, "CE911CallQueueAnswer", "E911 Call Queue Answer", 0x4000},
    {131, "CE911CallRingBack", "E911 Call Ring Back", 0x4000},
    {132, "CE911CallQueueClear", "E911 Call Clear", 0x4000},
    {133, "CE911AniDisplay", "E911 ANI Display", 0x4000},
    {134, "CE911AliDisplay", "E911 ALI Display", 0x4000},
    {135, "CE911AniDisplayClear", "E911 ANI Display Clear", 0x4000},
    {136, "CE911AliDisplayPrint", "E911 ALI Display Print", 0x4000},
    {137, "CE911AliDisplayRefresh", "E911 ALI Display Refresh", 0x4000},
    {138, "CE911AliDataRequest", "E911 ALI Data Request", 0x4000},
    {139, "CE911AliSendFax", "E911 ALI Send FAX", 0x4000},
    {140, "CE911BargeIn", "E911 Barge In", 0x4000},
    {141, "CE911TddDisplay", "E911 TDD Display", 0x4000},
    {142, "CE911TddVco", "E911 TDD VCO", 0x4000},
    {143, "CE911TddHco", "E911 TDD HCO", 0x4000},
    {144, "CE911TddMode", "E911 TDD Toggle", 0x4000},
    {145, "CE911TddBaudotAscii", "E911 TDD Baudot Toggle", 0x4000},
    {146, "CE911TddKeyboard", "E911 TDD Keyboard", 0x4000},
    {147, "CE911TddMessageList", "E911 TDD Message List", 0x4000},
    {148, "CE911TddMessageSend", "E911 TDD Message Send", 0x4000},
    {149, "CPhoneMicMute", "Phone Mic Mute", 0x4000},
    {150, "CE911TddKeyEntry", "E911 TDD Keyboard Entry", 0x4000},
    {151, "CE911DroppedCallRefresh", "E911 Dropped Call Refresh", 0x4000},
    {152, "CPhoneRingMute", "Phone Ring Mute", 0x4000},
    {153, "CE911Utility", "E911 Utility", 0x4000},
    {154, "CE911SiteInfo", "E911 Site Info. Display", 0x4000},
    {155, "CCallNotesEntry", "Call Notes Entry", 0x4000},
    {156, "CCallNotesDisplay", "Call Notes Display", 0x4000},
});

std::vector<FunctionNameEntry> BuildNameList(bool withMapDisplay) {
    std::vector<FunctionNameEntry> list;
    list.push_back({"(None)", 0});
    std::vector<uint16_t> order;
    for (const FunctionTypeInfo& t : kFunctionTypes) {
        order.push_back(t.id);
    }
    // The editor lists 23 before 22 and 116 before 112.
    auto moveBefore = [&order](uint16_t id, uint16_t before) {
        order.erase(std::find(order.begin(), order.end(), id));
        order.insert(std::find(order.begin(), order.end(), before), id);
    };
    moveBefore(23, 22);
    moveBefore(116, 112);
    for (uint16_t id : order) {
        if (const char* name = FunctionDisplayName(id); name != nullptr) {
            list.push_back({name, id});
        }
    }
    if (withMapDisplay) {
        list.push_back({"Map Display", kMapDisplayFunctionId});
    }
    list.push_back({nullptr, kFunctionListEndId});
    return list;
}

}  // namespace

std::span<const FunctionTypeInfo> FunctionTypes() {
    return kFunctionTypes;
}

const FunctionTypeInfo* FindFunctionType(uint16_t id) {
    auto it = std::lower_bound(kFunctionTypes.begin(), kFunctionTypes.end(), id,
                               [](const FunctionTypeInfo& t, uint16_t v) { return t.id < v; });
    return (it != kFunctionTypes.end() && it->id == id) ? &*it : nullptr;
}

const char* FunctionDisplayName(uint16_t id) {
    if (id == 0) {
        return "(None)";
    }
    const FunctionTypeInfo* t = FindFunctionType(id);
    return t != nullptr ? t->displayName : nullptr;
}

std::span<const FunctionNameEntry> EditorFunctionNameList() {
    static const std::vector<FunctionNameEntry> list = BuildNameList(false);
    return list;
}

std::span<const FunctionNameEntry> RuntimeFunctionNameList() {
    static const std::vector<FunctionNameEntry> list = BuildNameList(true);
    return list;
}
