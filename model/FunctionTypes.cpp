/*
 * Ties function type ids to class names and display names in one constant table and answers
 * lookups from it. The search by id is binary, so it rests on the id order that the compile-time
 * checks enforce, and the display name lookup goes through that same search. Two name lists, one
 * for the editor and one for runtime, are built from the table when first asked for, partly
 * reordered, and then kept. Nothing changes after that, so callers get spans and pointers into
 * static data that they do not own.
 */
#include "model/FunctionTypes.h"

#include "model/FunctionTypeIds.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// A new row goes where its id falls in the order; std::to_array takes the row count from the list,
// so no size needs changing. The class name must match the name the class is registered under,
// because CreateFunctionObject finds the class by this text and falls back to a plain CData when
// it finds none. A null display name, as for CEncoderPicklist and CHelp, keeps a type out of the
// name lists while a lookup by id still finds it.
constexpr std::array kFunctionTypes = std::to_array<FunctionTypeInfo>({
    {FunctionTypeId::Alert, "CAlert", "Alert", 0x10A2},
    {FunctionTypeId::AllMute, "CAllMute", "All Mute", 0x0012},
    {FunctionTypeId::AssignmentPlaceHolder, "CAssignmentPlaceHolder", "Assignment Place Holder", 0x1000},
    {FunctionTypeId::AssignableChannel, "CAssignableChannel", "Assignable Channel", 0x0012},
    {FunctionTypeId::AssignablePosition, "CAssignablePosition", "Assignable Position", 0x0044},
    {FunctionTypeId::AssignmentStatusDisplay, "CAssignmentStatusDisplay", "Assignment Status Display",
     0x4000},
    {FunctionTypeId::AuxiliaryInput, "CAuxiliaryInput", "Auxiliary Input", 0x244A},
    {FunctionTypeId::AuxiliaryOutput, "CAuxiliaryOutput", "Auxiliary Output", 0x244A},
    {FunctionTypeId::BaseIntercom, "CBaseIntercom", "Base Intercom", 0x10A2},
    {FunctionTypeId::BurstToneKey, "CBurstToneKey", "Burst Tone Key", 0x1002},
    {FunctionTypeId::ChangeScreen, "CChangeScreen", "Change Screen", 0x4000},
    {FunctionTypeId::ChangeScreenPrevious, "CChangeScreenPrevious", "Change Screen Previous", 0x4000},
    {FunctionTypeId::ChannelCell, "CChannelCell", "Channel Cell", 0x1813},
    {FunctionTypeId::ChannelFrequency, "CChannelFrequency", "Channel Frequency", 0x10A2},
    {FunctionTypeId::ChannelMute, "CChannelMute", "Channel Mute", 0x1032},
    {FunctionTypeId::ChannelPatch, "CChannelPatch", "Channel Patch", 0x1032},
    {FunctionTypeId::ChannelPatchClear, "CChannelPatchClear", "Channel Patch Clear", 0x0001},
    {FunctionTypeId::ChannelPositionTakeover, "CChannelPositionTakeover", "Channel/Position Takeover",
     0x1242},
    {FunctionTypeId::ChannelVolume, "CChannelVolume", "Channel Volume", 0x1012},
    {FunctionTypeId::DTMFBurstTone, "CDTMFBurstTone", "DTMF Burst Tone", 0x1002},
    {FunctionTypeId::DateTimeSet, "CDateTimeSet", "Date/Time Set", 0x4000},
    {FunctionTypeId::EncoderClear, "CEncoderClear", "Encoder Clear", 0x4000},
    {FunctionTypeId::EncoderFormat, "CEncoderFormat", "Encoder Format", 0x4000},
    {FunctionTypeId::EncoderPad, "CEncoderPad", "Encoder Pad", 0x4000},
    {FunctionTypeId::EncoderPicklist, "CEncoderPicklist", nullptr, 0x4000},
    {FunctionTypeId::EncoderProgram, "CEncoderProgram", "Encoder Program", 0x4000},
    {FunctionTypeId::EncoderSend, "CEncoderSend", "Encoder Send", 0x4000},
    {FunctionTypeId::EncoderSingleButton, "CEncoderSingleButton", "Encoder Single Button", 0x0002},
    {FunctionTypeId::EncoderStack, "CEncoderStack", "Encoder Stack", 0x4000},
    {FunctionTypeId::Help, "CHelp", nullptr, 0x4000},
    {FunctionTypeId::MacroDesignMode, "CMacroDesignMode", "Macro Design Mode", 0x4000},
    {FunctionTypeId::MacroRunMode, "CMacroRunMode", "Macro Run Mode", 0x4000},
    {FunctionTypeId::MacroTimeDelay, "CMacroTimeDelay", "Macro Time Delay", 0x4000},
    {FunctionTypeId::Monitor, "CMonitor", "Monitor", 0x10A2},
    {FunctionTypeId::OnKeyHelp, "COnKeyHelp", "On Key Help", 0x4000},
    {FunctionTypeId::PhoneHold, "CPhoneHold", "Phone Hold", 0x4000},
    {FunctionTypeId::PhonePatch, "CPhonePatch", "Phone Patch", 0x0080},
    {FunctionTypeId::PositionIntercom, "CPositionIntercom", "Position Intercom", 0x0004},
    {FunctionTypeId::PublicAddress, "CPublicAddress", "Public Address", 0x000A},
    {FunctionTypeId::R2Mute, "CR2Mute", "R2 Mute", 0x10A2},
    {FunctionTypeId::Recorder, "CRecorder", "Recorder (External)", 0x4000},
    {FunctionTypeId::RepeaterDisable, "CRepeaterDisable", "Repeater Disable", 0x10A2},
    {FunctionTypeId::Select, "CSelect", "Select", 0x1032},
    {FunctionTypeId::SelectGroup, "CSelectGroup", "Select Group", 0x4000},
    {FunctionTypeId::SelectMonitor, "CSelectMonitor", "Select Monitor", 0x4000},
    {FunctionTypeId::SelfRepeat, "CSelfRepeat", "Self Repeat", 0x10A2},
    {FunctionTypeId::SerialCADInterface, "CSerialCADInterface", "Serial CAD Interface", 0x4000},
    {FunctionTypeId::SerialOutput, "CSerialOutput", "Serial Output", 0x4000},
    {FunctionTypeId::SimulSelect, "CSimulSelect", "Simul Select", 0x4000},
    {FunctionTypeId::SpeakerOverride, "CSpeakerOverride", "Speaker Override", 0x4000},
    {FunctionTypeId::SpeakerVolume, "CSpeakerVolume", "Speaker Volume", 0x4000},
    {FunctionTypeId::StatisticsClear, "CStatisticsClear", "Statistics Clear", 0x4000},
    {FunctionTypeId::StatisticsPrint, "CStatisticsPrint", "Statistics Print", 0x4000},
    {FunctionTypeId::TelephoneOnline, "CTelephoneOnline", "Telephone On-line", 0x4000},
    {FunctionTypeId::Transmit, "CTransmit", "Transmit", 0x1082},
    {FunctionTypeId::Unselect, "CUnselect", "Unselect", 0x4000},
    {FunctionTypeId::VolumeMacro, "CVolumeMacro", "Volume Macro", 0x4000},
    {FunctionTypeId::VoterCell, "CVoterCell", "Voter Cell", 0x000A},
    {FunctionTypeId::VoterControl, "CVoterControl", "Voter Control", 0x4000},
    {FunctionTypeId::WindowDone, "CWindowDone", "Window Done", 0x4000},
    {FunctionTypeId::WindowTimer, "CWindowTimer", "Window Timer", 0x4000},
    {FunctionTypeId::AudioDistribution, "CAudioDistribution", "Audio Distribution", 0x4000},
    {FunctionTypeId::EIPAlert, "CEIPAlert", "EIP Alert", 0x10A2},
    {FunctionTypeId::EncoderEntryDisplay, "CEncoderEntryDisplay", "Encoder Entry Display", 0x4000},
    {FunctionTypeId::MessageBoxReceive, "CMessageBoxReceive", "Message Box Receive", 0x4000},
    {FunctionTypeId::MessageBoxSend, "CMessageBoxSend", "Message Box Send", 0x4000},
    {FunctionTypeId::PriorityTransmit, "CPriorityTransmit", "Priority Transmit", 0x0040},
    {FunctionTypeId::PhoneBookDisplay, "CPhoneBookDisplay", "Phone Book Display", 0x0040},
    {FunctionTypeId::PhoneBookAdd, "CPhoneBookAdd", "Phone Book Add", 0x0040},
    {FunctionTypeId::PhoneBookDelete, "CPhoneBookDelete", "Phone Book Delete", 0x0040},
    {FunctionTypeId::PhoneBookEdit, "CPhoneBookEdit", "Phone Book Edit", 0x0040},
    {FunctionTypeId::PhoneBookDial, "CPhoneBookDial", "Phone Book Dial", 0x0040},
    {FunctionTypeId::PhoneBookSearch, "CPhoneBookSearch", "Phone Book Search", 0x0040},
    {FunctionTypeId::RecorderInternal, "CRecorderInternal", "Recorder (Internal)", 0x4000},
    {FunctionTypeId::RecorderPlayLast, "CRecorderPlayLast", "Recorder Play Last", 0x4000},
    {FunctionTypeId::AniMessageDisplay, "CAniMessageDisplay", "ANI Message Display", 0x0002},
    {FunctionTypeId::AniEmergencyMessageClear, "CAniEmergencyMessageClear", "ANI Emergency Message Clear",
     0x0002},
    {FunctionTypeId::AniEIndicator, "CAniEIndicator", "ANI Emergency Indicator", 0x0002},
    {FunctionTypeId::EFJAllCall, "CEFJAllCall", "EFJ All Call", 0x0001},
    {FunctionTypeId::EFJAssignableGroup, "CEFJAssignableGroup", "EFJ Assignable Group", 0x10A2},
    {FunctionTypeId::EFJBreakIn, "CEFJBreakIn", "EFJ Break In", 0x0001},
    {FunctionTypeId::EFJCallQueue, "CEFJCallQueue", "EFJ Call Queue", 0x0001},
    {FunctionTypeId::EFJCallQueueAnswer, "CEFJCallQueueAnswer", "EFJ Call Queue Answer", 0x0001},
    {FunctionTypeId::EFJEmergency, "CEFJEmergency", "EFJ Emergency", 0x0001},
    {FunctionTypeId::EFJEmergencyClear, "CEFJEmergencyClear", "EFJ Emergency Clear", 0x0001},
    {FunctionTypeId::EFJEmergencyQueue, "CEFJEmergencyQueue", "EFJ Emergency Queue", 0x0001},
    {FunctionTypeId::EFJEncryption, "CEFJEncryption", "EFJ Encryption", 0x0001},
    {FunctionTypeId::EFJGroupCell, "CEFJGroupCell", "EFJ Group Cell", 0x0001},
    {FunctionTypeId::EFJGroupVolume, "CEFJGroupVolume", "EFJ Group Volume", 0x0001},
    {FunctionTypeId::EFJListen, "CEFJListen", "EFJ Listen", 0x0001},
    {FunctionTypeId::EFJUIDInterrogate, "CEFJUIDInterrogate", "EFJ UID Interrogate", 0x0001},
    {FunctionTypeId::EFJUIDDirectCall, "CEFJUIDDirectCall", "EFJ UID Direct Call", 0x0001},
    {FunctionTypeId::EFJUIDSelectCall, "CEFJUIDSelectCall", "EFJ UID Select Call", 0x0001},
    {FunctionTypeId::EFJUIDPtt, "CEFJUIDPtt", "EFJ UID PTT", 0x0001},
    {FunctionTypeId::AniVotedDisplay, "CAniVotedDisplay", "ANI Voted Display", 0x0002},
    {FunctionTypeId::AniVotedSelect, "CAniVotedSelect", "ANI Voted Select", 0x0002},
    {FunctionTypeId::PhoneCell, "CPhoneCell", "Phone Cell", 0x4000},
    {FunctionTypeId::PhoneRelease, "CPhoneRelease", "Phone Release", 0x4000},
    {FunctionTypeId::PhoneDigit, "CPhoneDigit", "Phone Keypad Digit", 0x4000},
    {FunctionTypeId::PhoneDisplay, "CPhoneDisplay", "Phone Dial Display", 0x4000},
    {FunctionTypeId::PhoneSpeedDial, "CPhoneSpeedDial", "Phone Speed Dial", 0x4000},
    {FunctionTypeId::PhoneRedial, "CPhoneRedial", "Phone Redial", 0x4000},
    {FunctionTypeId::PhoneFlash, "CPhoneFlash", "Phone Flash", 0x4000},
    {FunctionTypeId::PhoneSuperRelease, "CPhoneSuperRelease", "Phone Supervisory Release", 0x4000},
    {FunctionTypeId::PhoneConf, "CPhoneConf", "Phone Conference", 0x4000},
    {FunctionTypeId::PosLastCall, "CPosLastCall", "Position Last Call", 0x0040},
    {FunctionTypeId::PosIcSelect, "CPosIcSelect", "Position Intercom Select", 0x0040},
    {FunctionTypeId::PosVolControl, "CPosVolControl", "Position Volume", 0x0040},
    {FunctionTypeId::PosVolMacro, "CPosVolMacro", "Position Volume Macro", 0x0040},
    {FunctionTypeId::PosAllMute, "CPosAllMute", "Position All Mute", 0x0040},
    {FunctionTypeId::ChangeScreenGroup, "CChangeScreenGroup", "Change Screen Group", 0x4000},
    {FunctionTypeId::AudioDistDisp, "CAudioDistDisp", "Audio Dist. Display", 0x4000},
    {FunctionTypeId::BurstToneDisplay, "CBurstToneDisplay", "Burst Tone Display", 0x1002},
    {FunctionTypeId::AlertMic, "CAlertMic", "Alert Tone Live", 0x0040},
    {FunctionTypeId::CallerIDDisplay, "CCallerIDDisplay", "Phone Caller ID Display", 0x4000},
    {FunctionTypeId::CallerIDClear, "CCallerIDClear", "Phone Caller ID Clear", 0x4000},
    {FunctionTypeId::LogOut, "CLogOut", "Log Out", 0x4000},
    {FunctionTypeId::PhoneHoldPickup, "CPhoneHoldPickup", "Phone Hold Pickup", 0x4000},
    {FunctionTypeId::PhoneAnswer, "CPhoneAnswer", "Phone Answer", 0x4000},
    {FunctionTypeId::PhoneOutgoing, "CPhoneOutgoing", "Phone Outgoing Line", 0x4000},
    {FunctionTypeId::EIPOff, "CEIPOff", "EIP Alert Off", 0x0040},
    {FunctionTypeId::StatisticsSet, "CStatisticsSet", "Statistics Set Interval", 0x4000},
    {FunctionTypeId::E911CallQueueDisplay, "CE911CallQueueDisplay", "E911 Call Queue Display", 0x4000},
    {FunctionTypeId::E911CallQueueAnswer, "CE911CallQueueAnswer", "E911 Call Queue Answer", 0x4000},
    {FunctionTypeId::E911CallRingBack, "CE911CallRingBack", "E911 Call Ring Back", 0x4000},
    {FunctionTypeId::E911CallQueueClear, "CE911CallQueueClear", "E911 Call Clear", 0x4000},
    {FunctionTypeId::E911AniDisplay, "CE911AniDisplay", "E911 ANI Display", 0x4000},
    {FunctionTypeId::E911AliDisplay, "CE911AliDisplay", "E911 ALI Display", 0x4000},
    {FunctionTypeId::E911AniDisplayClear, "CE911AniDisplayClear", "E911 ANI Display Clear", 0x4000},
    {FunctionTypeId::E911AliDisplayPrint, "CE911AliDisplayPrint", "E911 ALI Display Print", 0x4000},
    {FunctionTypeId::E911AliDisplayRefresh, "CE911AliDisplayRefresh", "E911 ALI Display Refresh", 0x4000},
    {FunctionTypeId::E911AliDataRequest, "CE911AliDataRequest", "E911 ALI Data Request", 0x4000},
    {FunctionTypeId::E911AliSendFax, "CE911AliSendFax", "E911 ALI Send FAX", 0x4000},
    {FunctionTypeId::E911BargeIn, "CE911BargeIn", "E911 Barge In", 0x4000},
    {FunctionTypeId::E911TddDisplay, "CE911TddDisplay", "E911 TDD Display", 0x4000},
    {FunctionTypeId::E911TddVco, "CE911TddVco", "E911 TDD VCO", 0x4000},
    {FunctionTypeId::E911TddHco, "CE911TddHco", "E911 TDD HCO", 0x4000},
    {FunctionTypeId::E911TddMode, "CE911TddMode", "E911 TDD Toggle", 0x4000},
    {FunctionTypeId::E911TddBaudotAscii, "CE911TddBaudotAscii", "E911 TDD Baudot Toggle", 0x4000},
    {FunctionTypeId::E911TddKeyboard, "CE911TddKeyboard", "E911 TDD Keyboard", 0x4000},
    {FunctionTypeId::E911TddMessageList, "CE911TddMessageList", "E911 TDD Message List", 0x4000},
    {FunctionTypeId::E911TddMessageSend, "CE911TddMessageSend", "E911 TDD Message Send", 0x4000},
    {FunctionTypeId::PhoneMicMute, "CPhoneMicMute", "Phone Mic Mute", 0x4000},
    {FunctionTypeId::E911TddKeyEntry, "CE911TddKeyEntry", "E911 TDD Keyboard Entry", 0x4000},
    {FunctionTypeId::E911DroppedCallRefresh, "CE911DroppedCallRefresh", "E911 Dropped Call Refresh", 0x4000},
    {FunctionTypeId::PhoneRingMute, "CPhoneRingMute", "Phone Ring Mute", 0x4000},
    {FunctionTypeId::E911Utility, "CE911Utility", "E911 Utility", 0x4000},
    {FunctionTypeId::E911SiteInfo, "CE911SiteInfo", "E911 Site Info. Display", 0x4000},
    {FunctionTypeId::CallNotesEntry, "CCallNotesEntry", "Call Notes Entry", 0x4000},
    {FunctionTypeId::CallNotesDisplay, "CCallNotesDisplay", "Call Notes Display", 0x4000},
});

// Lookups search the table by id: it must stay strictly ascending, which
// also keeps two classes from sharing an id.
constexpr bool StrictlyAscending() {
    // Starting at 1 gives every compared row a predecessor; a table of a single row passes without
    // a comparison.
    for (size_t i = 1; i < kFunctionTypes.size(); ++i) {
        // Using >= rejects equal ids as well: neighbours 22 and 22 fail just as 23 followed by 22
        // does, while 22 followed by 23 passes.
        if (kFunctionTypes[i - 1].id >= kFunctionTypes[i].id) {
            return false;
        }
    }
    return true;
}
// The check runs at compile time, so a misplaced row stops the build instead of making the binary
// search miss ids that are in the table.
static_assert(StrictlyAscending());
// FunctionFactory.cpp sizes its class cache as kLastFunctionTypeId + 1 and indexes it by id, so
// the constant has to follow the last row. A row added at the end fails here until the constant is
// raised with it.
static_assert(kFunctionTypes.back().id == kLastFunctionTypeId);
// MapDisplay has to stay above the last table id, so no row supplies a name for it; BuildNameList
// adds the "Map Display" entry separately.
static_assert(kLastFunctionTypeId < FunctionTypeId::MapDisplay);

// Builds a list in four parts: the "(None)" entry, the named table types in editor order, the
// optional map entry, and an end entry with a null name. With withMapDisplay set the result is
// exactly one entry longer and otherwise the same, so the entries before the map entry have equal
// positions in both lists.
std::vector<FunctionNameEntry> BuildNameList(bool withMapDisplay) {
    std::vector<FunctionNameEntry> list;
    list.push_back({"(None)", 0});
    // The table itself cannot be rearranged without breaking the search by id, so the display
    // order is worked out on a separate copy of the ids.
    std::vector<uint16_t> order;
    for (const FunctionTypeInfo& t : kFunctionTypes) {
        order.push_back(t.id);
    }
    // The editor lists 23 before 22 and 116 before 112.
    auto moveBefore = [&order](uint16_t id, uint16_t before) {
        // The id must be present, since erase may not be given end(). Both ids are passed by value
        // and so are unaffected by the elements moving.
        order.erase(std::find(order.begin(), order.end(), id));
        // The target is searched for only after the erase, because erasing shifts the later
        // elements and invalidates iterators to them. The two ids must differ: otherwise the one
        // just removed would not be found and would land at the end of the list.
        order.insert(std::find(order.begin(), order.end(), before), id);
    };
    // The run 22, 23 becomes 23, 22: 23 is taken out and then inserted where 22 stands.
    moveBefore(FunctionTypeId::DateTimeSet, FunctionTypeId::DTMFBurstTone);
    // The run 112, 113, 114, 115, 116 becomes 116, 112, 113, 114, 115, so the other four keep
    // their relative order. The two moves touch separate runs and do not depend on each other.
    moveBefore(FunctionTypeId::PosAllMute, FunctionTypeId::PosLastCall);
    for (uint16_t id : order) {
        // These ids come from the table, so a null name here means a type without a display name,
        // not an unknown id. Such a type is skipped; its null name in the middle would look like
        // the end entry to code that walks the list until it meets one.
        if (const char* name = FunctionDisplayName(id); name != nullptr) {
            list.push_back({name, id});
        }
    }
    // This entry is added after the reordering and before the end entry, so it is the last real
    // choice in the list.
    if (withMapDisplay) {
        list.push_back({"Map Display", kMapDisplayFunctionId});
    }
    // The end entry counts in the size of the list, so a loop over the whole span meets a null
    // name last and must not use it as text.
    list.push_back({nullptr, kFunctionListEndId});
    return list;
}

}  // namespace

// The rows come in ascending id order and include the types without a display name, so a caller
// that shows names has to check for null.
std::span<const FunctionTypeInfo> FunctionTypes() {
    return kFunctionTypes;
}

// Returns a pointer into the table, not a copy, or null when no row has the id.
// FunctionDisplayName and the function factory both rely on that null to recognise an unassigned
// id.
const FunctionTypeInfo* FindFunctionType(uint16_t id) {
    // lower_bound gives the first row whose id is not below the wanted one, which is only a
    // candidate: for an id in a gap it is the next higher row, and for an id above the last it is
    // end().
    auto it = std::lower_bound(kFunctionTypes.begin(), kFunctionTypes.end(), id,
                               [](const FunctionTypeInfo& t, uint16_t v) { return t.id < v; });
    // The end test comes first because end() must not be dereferenced. A search for 113 stops at
    // the row with 113 and returns it; a search for kLastFunctionTypeId + 1 reaches the end and
    // returns null.
    return (it != kFunctionTypes.end() && it->id == id) ? &*it : nullptr;
}

// Null has two meanings here: the id has no row, or its row has no display name. A caller that
// must tell them apart has to use FindFunctionType, and any caller must check before using the
// result as text.
const char* FunctionDisplayName(uint16_t id) {
    // Zero is answered before the table is searched, with the same text BuildNameList gives its
    // first entry; a change to one text needs the same change in the other.
    if (id == 0) {
        return "(None)";
    }
    const FunctionTypeInfo* t = FindFunctionType(id);
    return t != nullptr ? t->displayName : nullptr;
}

std::span<const FunctionNameEntry> EditorFunctionNameList() {
    // Built on the first call; the language makes this initialisation safe when several threads
    // arrive at once. The vector is const and is never resized, so spans handed out earlier stay
    // valid.
    static const std::vector<FunctionNameEntry> list = BuildNameList(false);
    return list;
}

std::span<const FunctionNameEntry> RuntimeFunctionNameList() {
    // A separate vector from the editor's, so the two lists can be asked for in either order and
    // neither affects the other.
    static const std::vector<FunctionNameEntry> list = BuildNameList(true);
    return list;
}
