/*
 * Numbers the messages that the parts of the position program send to its main frame, and gives
 * most of them a readable name. Senders and receiver share the constants, while a registry table
 * pairs each dispatched id with its menu text. FindNotificationId scans that table for a row, and
 * NotificationName builds on it to return just the text. All data is constexpr, so there is no
 * set-up, no order of calls and no state to guard, and both lookups can run at compile time. A new
 * id needs a constant and a registry row, or the lookups will not know it.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The internal notification ids that workers, handlers, dialogs and timers
// post or send to the position program's main frame, with the parameter in
// the message's long parameter. The ids are fixed numbers shared by every
// part of the program; the names are the item texts of the program's
// id-registry menu. Ids that have a resource name keep it as the constant's
// name; the others are named after their menu text, or after what they do
// where the menu has no item for them.
namespace NotifyId {
// Zero is a real id, so it cannot stand for "no notification". FindNotificationId(0) returns the
// first registry row and NotificationName(0) gives "CAM Disconnected".
inline constexpr uint32_t CamDisconnected = 0;
// This id and the next lie far below the block that starts at 32769. Both have registry rows
// without menu text, so FindNotificationId finds them while NotificationName returns an empty
// view.
inline constexpr uint32_t ScreensReady = 1041;
inline constexpr uint32_t PhonePatchRekey = 1042;
// From here on the ids lie above 32768 (0x8000), where MFC programs by convention number their own
// commands; 32769 is 0x8001. They also fit in the 16 bits that WM_COMMAND has for a command id, so
// a new id must stay below 65536 if it is to travel that way.
inline constexpr uint32_t EscapeAccelerator = 32769;
// The resource-style names are ordinary C++ identifiers here. A macro of the same name, defined
// before this header is included, would replace the identifier and break its declaration.
inline constexpr uint32_t ID_DRAW_HEADER = 32771;
inline constexpr uint32_t IDC_ALARM_BUTTON = 32772;
inline constexpr uint32_t IDC_ERROR_BUTTON = 32773;
inline constexpr uint32_t IDC_CUSTOMER_NAME = 32774;
// Not to be swapped with TalkDelay (32827), which is a separate id with its own row. The matching
// off id is IDC_TALK_DELAY_OFF (32837).
inline constexpr uint32_t IDC_TALK_DELAY = 32775;
inline constexpr uint32_t IDC_TRANSMIT = 32776;
inline constexpr uint32_t IDC_PHONE_ON = 32777;
inline constexpr uint32_t IDC_ALL_MUTE = 32778;
inline constexpr uint32_t IDC_VU_METER = 32779;
inline constexpr uint32_t IDC_MISC_INFO = 32780;
// IDC_TIME and ID_INDICATOR_TIME (32784) are two ids with two rows; the prefix is part of what
// tells them apart.
inline constexpr uint32_t IDC_TIME = 32781;
inline constexpr uint32_t IDC_CAPBAR = 32782;
inline constexpr uint32_t ID_INDICATOR_VU_DATE = 32783;
inline constexpr uint32_t ID_INDICATOR_TIME = 32784;
inline constexpr uint32_t ID_BULT_EXPIRED = 32785;
inline constexpr uint32_t ID_SCP_NOT_PRESENT = 32786;
// This id and the three ID_SCP ids after it lie below kFirstDroppedAtShutdown, so the shutdown
// range does not cover them. Renumbering one to 32796 or above would change that.
inline constexpr uint32_t ID_HEARTBEAT = 32787;
inline constexpr uint32_t ID_SCP_CARD_VERIFY_POLL = 32788;
inline constexpr uint32_t ID_SCP_CARDS_MISSING_POLL = 32789;
inline constexpr uint32_t ID_SCP_VERIFY_CARD_RESPONDING = 32790;
// Distinct from ID_APP_EXIT (57665). NotificationName returns an empty view for both, but
// FindNotificationId finds a row for Exit and returns null for ID_APP_EXIT.
inline constexpr uint32_t Exit = 32791;
// The numbering has gaps: 32792 has no constant, nor have 32770, 32845, 32849, 32906 and 32907,
// and FindNotificationId returns null for them. Code must not assume an unbroken run, for example
// by using the id minus 32769 as an index into the registry.
inline constexpr uint32_t ProgramMode = 32793;
// An off id cannot be computed from its on id, because the distance differs: 32794 - 32776 is 18
// for transmit, 32795 - 32778 is 17 for all mute and 32837 - 32775 is 62 for talk delay. Name the
// constant instead.
inline constexpr uint32_t IDC_TRANSMIT_OFF = 32794;
inline constexpr uint32_t IDC_ALL_MUTE_OFF = 32795;
// Equal to kFirstDroppedAtShutdown, so this is the first id in the shutdown range, and
// IDC_ALL_MUTE_OFF (32795) is the last one before it. Moving an id across this border changes
// whether it is dropped while the main frame shuts down.
inline constexpr uint32_t CallLightIn = 32796;
// One of three busy ids that are not numbered together; the others are PaChannelBusy (32826) and
// EipChannelBusy (32843). Code that must react to all three has to test each one.
inline constexpr uint32_t ChannelBusy = 32797;
// Three voter ids have similar names and separate rows: this one, ChangeVoterStatus (32824) and
// VoterStatusChange (32850). The last two differ only in word order, so check the number when
// tracing a message.
inline constexpr uint32_t VoterInputStatus = 32798;
inline constexpr uint32_t EipToneInProgress = 32799;
inline constexpr uint32_t ID_START_FUNCTION_DLG = 32800;
// Spelled with a single S in both the constant and its menu text, unlike ID_DESTROY_PIC_MESSAGE on
// the next line. A text search for one spelling will not find the other.
inline constexpr uint32_t ID_DISPLAY_PIC_MESAGE = 32801;
inline constexpr uint32_t ID_DESTROY_PIC_MESSAGE = 32802;
inline constexpr uint32_t LocalRelayInput = 32803;
inline constexpr uint32_t TelephoneOffHook = 32804;
inline constexpr uint32_t PushToTalkDetected = 32805;
inline constexpr uint32_t ExternalEncoderPushToTalk = 32806;
inline constexpr uint32_t ExternalMicMute = 32807;
inline constexpr uint32_t HeadsetPluggedIn = 32808;
inline constexpr uint32_t ManualVolumePotChange = 32809;
inline constexpr uint32_t PhonePatchVox = 32810;
inline constexpr uint32_t VuMeterChange = 32811;
inline constexpr uint32_t ChannelMessage = 32812;
inline constexpr uint32_t LeftFootSwitch = 32813;
inline constexpr uint32_t ExternalInput = 32814;
inline constexpr uint32_t ChangeChannelFrequency = 32815;
// Easily confused with ChangeR2Mute (32875). The menu texts tell them apart: "Change Mute/Unmute
// R2" here and "Change R2 Mute" there.
inline constexpr uint32_t ChangeMuteUnmuteR2 = 32816;
inline constexpr uint32_t ChangeChannelRepeater = 32817;
inline constexpr uint32_t ChangeChannelSelfRepeat = 32818;
inline constexpr uint32_t SupervisorTakeover = 32819;
inline constexpr uint32_t DenyAudioDistribution = 32820;
inline constexpr uint32_t AudioDistributionFree = 32821;
inline constexpr uint32_t RelayOnOff = 32822;
inline constexpr uint32_t SetPatchGroup = 32823;
inline constexpr uint32_t ChangeVoterStatus = 32824;
inline constexpr uint32_t RemotePositionAssignment = 32825;
inline constexpr uint32_t PaChannelBusy = 32826;
inline constexpr uint32_t TalkDelay = 32827;
// In the six ids from here to BackupTriFailure, the TRI id is the TRC id plus one: 32828 and
// 32829, 32830 and 32831, 32832 and 32833. The run is no range of failures, since the middle pair
// are the switch ids and TrcTelFailure (32882) and QplFailure (32892) lie outside it.
inline constexpr uint32_t TrcFailure = 32828;
inline constexpr uint32_t TriFailure = 32829;
inline constexpr uint32_t SwitchToTrcBackup = 32830;
inline constexpr uint32_t SwitchToTriBackup = 32831;
inline constexpr uint32_t BackupTrcFailure = 32832;
inline constexpr uint32_t BackupTriFailure = 32833;
inline constexpr uint32_t CardReady = 32834;
// StatusEvent has a CardOffLine too, with the value 160. That one is an event for key handlers,
// while this id goes to the main frame, so the qualifier in front of the name matters.
inline constexpr uint32_t CardOffLine = 32835;
inline constexpr uint32_t TransmitIntercomAnother = 32836;
// This off id lies inside the shutdown range, whereas IDC_TRANSMIT_OFF and IDC_ALL_MUTE_OFF lie
// just below it.
inline constexpr uint32_t IDC_TALK_DELAY_OFF = 32837;
// The alarm ids run 32838, 32839 and 32840 with the no-error id last, so their numeric order is
// not a scale of severity.
inline constexpr uint32_t ErrorAlarmEnabled = 32838;
inline constexpr uint32_t BackupCautionAlarmEnabled = 32839;
inline constexpr uint32_t NoErrorAlarmEnabled = 32840;
inline constexpr uint32_t UpdateBottomStatusBar = 32841;
inline constexpr uint32_t ID_ENTER_DEMO_MODE = 32842;
inline constexpr uint32_t EipChannelBusy = 32843;
// One of six ids whose registry text is empty; the others are ScreensReady, PhonePatchRekey,
// EscapeAccelerator, Exit and ProgramMode. A log or list that shows names should fall back to the
// number for these.
inline constexpr uint32_t AltDAccelerator = 32844;
inline constexpr uint32_t EncoderEntry = 32846;
inline constexpr uint32_t ID_STOP_SCN_SAVER = 32847;
inline constexpr uint32_t ID_RESET_SCN_SAVER = 32848;
inline constexpr uint32_t VoterStatusChange = 32850;
inline constexpr uint32_t SetViewFocus = 32851;
inline constexpr uint32_t SetDateAndTime = 32852;
inline constexpr uint32_t ChannelPositionTakeover = 32853;
inline constexpr uint32_t ChannelTakeoverStateChange = 32854;
inline constexpr uint32_t PhoneDialComplete = 32855;
inline constexpr uint32_t OkToDial = 32856;
// In both recorder pairs the destroy id directly follows its display id: 32857 and 32858 for
// select, 32859 and 32860 for telephone.
inline constexpr uint32_t DisplaySelectRecorder = 32857;
inline constexpr uint32_t DestroySelectRecorder = 32858;
inline constexpr uint32_t DisplayTelRecorder = 32859;
inline constexpr uint32_t DestroyTelRecorder = 32860;
// RecordingComplete, PlaybackComplete and RecordingPlaybackComplete (32870) are three separate
// ids. A handler for one does not see the others.
inline constexpr uint32_t RecordingComplete = 32861;
inline constexpr uint32_t PlaybackComplete = 32862;
// Each stop id is its start id plus one, and each telephone id is the select id plus two: 32863
// and 32864, then 32865 and 32866. Keep the order if any of the four is renumbered.
inline constexpr uint32_t StartSelectRecording = 32863;
inline constexpr uint32_t StopSelectRecording = 32864;
inline constexpr uint32_t StartTelRecording = 32865;
inline constexpr uint32_t StopTelRecording = 32866;
inline constexpr uint32_t PlayLastSelect = 32867;
inline constexpr uint32_t PlayLastTelephone = 32868;
inline constexpr uint32_t StopCurrentPlayback = 32869;
inline constexpr uint32_t RecordingPlaybackComplete = 32870;
inline constexpr uint32_t UpdateChannelStatusIndicators = 32871;
// The ANI ids are scattered: this pair, the voted pair at 32880 and 32881, and E911AniReceived at
// 32908. A range test would also catch unrelated ids such as PlaySound (32874).
inline constexpr uint32_t AniMessageFromCard = 32872;
inline constexpr uint32_t AniEmerMessageClear = 32873;
// The Windows multimedia header defines PlaySound as a macro. This declaration and the code that
// uses it must therefore see the same state of that macro, or the names will not match.
inline constexpr uint32_t PlaySound = 32874;
inline constexpr uint32_t ChangeR2Mute = 32875;
inline constexpr uint32_t ExternalInAcknowledge = 32876;
inline constexpr uint32_t StartInputAlarm = 32877;
inline constexpr uint32_t StopInputAlarm = 32878;
inline constexpr uint32_t RefreshPopUps = 32879;
inline constexpr uint32_t AniVotedMessage = 32880;
inline constexpr uint32_t AniVotedRemoveMessage = 32881;
inline constexpr uint32_t TrcTelFailure = 32882;
// The phone ids from here to PhoneFlashStatus are not the PhoneEvent numbers.
// PhoneEvent::LineStatus is 0, so passing it to NotificationName by mistake compiles and returns
// "CAM Disconnected" instead of "Phone Line Status".
inline constexpr uint32_t PhoneRingStatus = 32883;
inline constexpr uint32_t PhoneLineStatus = 32884;
inline constexpr uint32_t PhoneDialingStatus = 32885;
inline constexpr uint32_t PhoneFlashStatus = 32886;
inline constexpr uint32_t SetPhoneConferenceMode = 32887;
inline constexpr uint32_t ChangeScreenGroup = 32888;
inline constexpr uint32_t QelCadMessageReceived = 32889;
inline constexpr uint32_t XBusyLBusy = 32890;
inline constexpr uint32_t AlertLiveComplete = 32891;
inline constexpr uint32_t QplFailure = 32892;
inline constexpr uint32_t CallerIdReceived = 32893;
// Login and LogOut form one pair, NoServerLogin and ServerLogin another. The second pair has the
// negative id first, so the two do not follow one pattern.
inline constexpr uint32_t Login = 32894;
inline constexpr uint32_t LogOut = 32895;
inline constexpr uint32_t NoServerLogin = 32896;
inline constexpr uint32_t ServerLogin = 32897;
inline constexpr uint32_t ServerNotResponding = 32898;
inline constexpr uint32_t RecordingOnLocalDisk = 32899;
inline constexpr uint32_t LocalDiskFull = 32900;
inline constexpr uint32_t FileCopyComplete = 32901;
inline constexpr uint32_t FileCopyError = 32902;
inline constexpr uint32_t StatisticsSetInterval = 32903;
inline constexpr uint32_t LoggingDiskUpdate = 32904;
inline constexpr uint32_t SendPositionData = 32905;
// The numbers 32906 and 32907 before this id are unassigned, and both lookups treat them as
// unknown.
inline constexpr uint32_t E911AniReceived = 32908;
inline constexpr uint32_t AliDataReceived = 32909;
// AbandonedCallData (32929) is a separate id, so handling this one does not cover it.
inline constexpr uint32_t AbandonedCall = 32910;
inline constexpr uint32_t PhoneEventTimeSet = 32911;
inline constexpr uint32_t ClearDroppedCall = 32912;
inline constexpr uint32_t E911TddCharReceived = 32913;
// The keyboard and key entry ids mirror each other. The keyboard runs process, close, display
// (32914 to 32916), while key entry runs display, close, process (32917 to 32919), so no fixed
// offset leads from one set to the other.
inline constexpr uint32_t ProcessKeyboardText = 32914;
inline constexpr uint32_t CloseKeyboard = 32915;
inline constexpr uint32_t DisplayKeyboard = 32916;
inline constexpr uint32_t DisplayKeyEntry = 32917;
inline constexpr uint32_t CloseKeyEntry = 32918;
inline constexpr uint32_t ProcessKeyEntryText = 32919;
inline constexpr uint32_t TddModeDetected = 32920;
inline constexpr uint32_t TddModeSet = 32921;
inline constexpr uint32_t CheckForAliControllerFailure = 32922;
inline constexpr uint32_t SetAliControllerAddresses = 32923;
inline constexpr uint32_t SendAliControllerAddr = 32924;
inline constexpr uint32_t AliModemStatus = 32925;
// Click, Move and Exit are very general names. Keep the NotifyId qualifier on them, since a
// using-directive could make them clash with other names.
inline constexpr uint32_t Click = 32926;
inline constexpr uint32_t Move = 32927;
inline constexpr uint32_t RightClick = 32928;
inline constexpr uint32_t AbandonedCallData = 32929;
inline constexpr uint32_t AddServerErrorMessage = 32930;
inline constexpr uint32_t RemoveServerErrorMessage = 32931;
inline constexpr uint32_t RemoveAllCardErrors = 32932;
inline constexpr uint32_t RequestProgData = 32933;
inline constexpr uint32_t NetworkDownloadComplete = 32934;
inline constexpr uint32_t NetworkRestartPosition = 32935;
inline constexpr uint32_t BecameTscp = 32936;
inline constexpr uint32_t StartE911Utility = 32937;
inline constexpr uint32_t E911TestCall = 32938;
inline constexpr uint32_t UpdateSelectedStatus = 32939;
inline constexpr uint32_t SiteInformationReady = 32940;
// The highest id with a registry row. The next free number is 32942, which still lies in the
// shutdown range; its row would go at the end of the table to keep the ascending order.
inline constexpr uint32_t CallNotesReady = 32941;

// While the main frame shuts down, every id of this range is dropped.
inline constexpr uint32_t kFirstDroppedAtShutdown = 32796;
// The upper bound lies past the highest registered id, so 32942 to 33000 are covered before they
// are assigned. An id that must still get through during shutdown needs a number outside 32796 to
// 33000, as ID_APP_EXIT has with 57665.
inline constexpr uint32_t kLastDroppedAtShutdown = 33000;

// The framework's exit command. It is posted like a notification, and the
// main frame ends the program when it handles it; it is no entry of the id
// registry below.
inline constexpr uint32_t ID_APP_EXIT = 57665;
}  // namespace NotifyId

// One row of the id registry: an id and its menu text (empty where the menu
// has no item for it).
struct SNotificationIdName {
    // Unique in the table. The rows are brace-initialised by position, so this member has to stay
    // ahead of the name.
    uint32_t id;
    // A view that owns no memory. The rows point it at string literals, which live as long as the
    // program; a row built from a temporary string would be left dangling.
    std::string_view name;
};

// Every id the main frame dispatches or routes, in ascending order.
inline constexpr std::array kNotificationIds{
    SNotificationIdName{NotifyId::CamDisconnected, "CAM Disconnected"},
    SNotificationIdName{NotifyId::ScreensReady, ""},
    SNotificationIdName{NotifyId::PhonePatchRekey, ""},
    SNotificationIdName{NotifyId::EscapeAccelerator, ""},
    SNotificationIdName{NotifyId::ID_DRAW_HEADER, "ID_DRAW_HEADER"},
    SNotificationIdName{NotifyId::IDC_ALARM_BUTTON, "IDC_ALARM_BUTTON"},
    SNotificationIdName{NotifyId::IDC_ERROR_BUTTON, "IDC_ERROR_BUTTON"},
    SNotificationIdName{NotifyId::IDC_CUSTOMER_NAME, "IDC_CUSTOMER_NAME"},
    SNotificationIdName{NotifyId::IDC_TALK_DELAY, "IDC_TALK_DELAY"},
    SNotificationIdName{NotifyId::IDC_TRANSMIT, "IDC_TRANSMIT"},
    SNotificationIdName{NotifyId::IDC_PHONE_ON, "IDC_PHONE_ON"},
    SNotificationIdName{NotifyId::IDC_ALL_MUTE, "IDC_ALL_MUTE"},
    SNotificationIdName{NotifyId::IDC_VU_METER, "IDC_VU_METER"},
    SNotificationIdName{NotifyId::IDC_MISC_INFO, "IDC_MISC_INFO"},
    SNotificationIdName{NotifyId::IDC_TIME, "IDC_TIME"},
    SNotificationIdName{NotifyId::IDC_CAPBAR, "IDC_CAPBAR"},
    SNotificationIdName{NotifyId::ID_INDICATOR_VU_DATE, "ID_INDICATOR_VU_DATE"},
    SNotificationIdName{NotifyId::ID_INDICATOR_TIME, "ID_INDICATOR_TIME"},
    SNotificationIdName{NotifyId::ID_BULT_EXPIRED, "ID_BULT_EXPIRED"},
    SNotificationIdName{NotifyId::ID_SCP_NOT_PRESENT, "ID_SCP_NOT_PRESENT"},
    SNotificationIdName{NotifyId::ID_HEARTBEAT, "ID_HEARTBEAT"},
    SNotificationIdName{NotifyId::ID_SCP_CARD_VERIFY_POLL, "ID_SCP_CARD_VERIFY_POLL"},
    SNotificationIdName{NotifyId::ID_SCP_CARDS_MISSING_POLL, "ID_SCP_CARDS_MISSING_POLL"},
    SNotificationIdName{NotifyId::ID_SCP_VERIFY_CARD_RESPONDING, "ID_SCP_VERIFY_CARD_RESPONDING"},
    SNotificationIdName{NotifyId::Exit, ""},
    SNotificationIdName{NotifyId::ProgramMode, ""},
    SNotificationIdName{NotifyId::IDC_TRANSMIT_OFF, "IDC_TRANSMIT_OFF"},
    SNotificationIdName{NotifyId::IDC_ALL_MUTE_OFF, "IDC_ALL_MUTE_OFF"},
    SNotificationIdName{NotifyId::CallLightIn, "Call Light In"},
    SNotificationIdName{NotifyId::ChannelBusy, "Channel Busy"},
    SNotificationIdName{NotifyId::VoterInputStatus, "Voter Input Status"},
    SNotificationIdName{NotifyId::EipToneInProgress, "EIP Tone In Progress"},
    SNotificationIdName{NotifyId::ID_START_FUNCTION_DLG, "ID_START_FUNCTION_DLG"},
    SNotificationIdName{NotifyId::ID_DISPLAY_PIC_MESAGE, "ID_DISPLAY_PIC_MESAGE"},
    SNotificationIdName{NotifyId::ID_DESTROY_PIC_MESSAGE, "ID_DESTROY_PIC_MESSAGE"},
    SNotificationIdName{NotifyId::LocalRelayInput, "Local Relay Input"},
    SNotificationIdName{NotifyId::TelephoneOffHook, "Telephone Off Hook"},
    SNotificationIdName{NotifyId::PushToTalkDetected, "Push To Talk Detected"},
    SNotificationIdName{NotifyId::ExternalEncoderPushToTalk, "External Encoder Push To Talk"},
    SNotificationIdName{NotifyId::ExternalMicMute, "External Mic Mute"},
    SNotificationIdName{NotifyId::HeadsetPluggedIn, "Headset Plugged In"},
    SNotificationIdName{NotifyId::ManualVolumePotChange, "Manual Volume Pot Change"},
    SNotificationIdName{NotifyId::PhonePatchVox, "Phone Patch Vox"},
    SNotificationIdName{NotifyId::VuMeterChange, "VU Meter Change"},
    SNotificationIdName{NotifyId::ChannelMessage, "Channel Message"},
    SNotificationIdName{NotifyId::LeftFootSwitch, "Left Foot Switch"},
    SNotificationIdName{NotifyId::ExternalInput, "External Input"},
    SNotificationIdName{NotifyId::ChangeChannelFrequency, "Change Channel Frequency"},
    SNotificationIdName{NotifyId::ChangeMuteUnmuteR2, "Change Mute/Unmute R2"},
    SNotificationIdName{NotifyId::ChangeChannelRepeater, "Change Channel Repeater"},
    SNotificationIdName{NotifyId::ChangeChannelSelfRepeat, "Change Channel Self Repeat"},
    SNotificationIdName{NotifyId::SupervisorTakeover, "Supervisor Takeover"},
    SNotificationIdName{NotifyId::DenyAudioDistribution, "Deny Audio Distribution"},
    SNotificationIdName{NotifyId::AudioDistributionFree, "Audio Distribution Free"},
    SNotificationIdName{NotifyId::RelayOnOff, "Relay On/Off"},
    SNotificationIdName{NotifyId::SetPatchGroup, "Set Patch Group"},
    SNotificationIdName{NotifyId::ChangeVoterStatus, "Change Voter Status"},
    SNotificationIdName{NotifyId::RemotePositionAssignment, "Remote Position Assignment"},
    SNotificationIdName{NotifyId::PaChannelBusy, "PA Channel Busy"},
    SNotificationIdName{NotifyId::TalkDelay, "Talk Delay"},
    SNotificationIdName{NotifyId::TrcFailure, "TRC Failure"},
    SNotificationIdName{NotifyId::TriFailure, "TRI Failure"},
    SNotificationIdName{NotifyId::SwitchToTrcBackup, "Switch To TRC Backup"},
    SNotificationIdName{NotifyId::SwitchToTriBackup, "Switch To TRI Backup"},
    SNotificationIdName{NotifyId::BackupTrcFailure, "Backup TRC Failure"},
    SNotificationIdName{NotifyId::BackupTriFailure, "Backup TRI Failure"},
    SNotificationIdName{NotifyId::CardReady, "Card Ready"},
    SNotificationIdName{NotifyId::CardOffLine, "Card Off Line"},
    SNotificationIdName{NotifyId::TransmitIntercomAnother, "Transmit Intercom Another"},
    SNotificationIdName{NotifyId::IDC_TALK_DELAY_OFF, "IDC_TALK_DELAY_OFF"},
    SNotificationIdName{NotifyId::ErrorAlarmEnabled, "Error Alarm Enabled"},
    SNotificationIdName{NotifyId::BackupCautionAlarmEnabled, "Backup Caution Alarm Enabled"},
    SNotificationIdName{NotifyId::NoErrorAlarmEnabled, "No Error Alarm Enabled"},
    SNotificationIdName{NotifyId::UpdateBottomStatusBar, "Update Bottom Status Bar"},
    SNotificationIdName{NotifyId::ID_ENTER_DEMO_MODE, "ID_ENTER_DEMO_MODE"},
    SNotificationIdName{NotifyId::EipChannelBusy, "EIP Channel Busy"},
    SNotificationIdName{NotifyId::AltDAccelerator, ""},
    SNotificationIdName{NotifyId::EncoderEntry, "Encoder Entry"},
    SNotificationIdName{NotifyId::ID_STOP_SCN_SAVER, "ID_STOP_SCN_SAVER"},
    SNotificationIdName{NotifyId::ID_RESET_SCN_SAVER, "ID_RESET_SCN_SAVER"},
    SNotificationIdName{NotifyId::VoterStatusChange, "Voter Status Change"},
    SNotificationIdName{NotifyId::SetViewFocus, "Set View Focus"},
    SNotificationIdName{NotifyId::SetDateAndTime, "Set Date And Time"},
    SNotificationIdName{NotifyId::ChannelPositionTakeover, "Channel Position Takeover"},
    SNotificationIdName{NotifyId::ChannelTakeoverStateChange, "Channel Takeover State Change"},
    SNotificationIdName{NotifyId::PhoneDialComplete, "Phone Dial Complete"},
    SNotificationIdName{NotifyId::OkToDial, "OK To Dial"},
    SNotificationIdName{NotifyId::DisplaySelectRecorder, "Display Select Recorder"},
    SNotificationIdName{NotifyId::DestroySelectRecorder, "Destroy Select Recorder"},
    SNotificationIdName{NotifyId::DisplayTelRecorder, "Display Tel Recorder"},
    SNotificationIdName{NotifyId::DestroyTelRecorder, "Destroy Tel Recorder"},
    SNotificationIdName{NotifyId::RecordingComplete, "Recording Complete"},
    SNotificationIdName{NotifyId::PlaybackComplete, "Playback Complete"},
    SNotificationIdName{NotifyId::StartSelectRecording, "Start Select Recording"},
    SNotificationIdName{NotifyId::StopSelectRecording, "Stop Select Recording"},
    SNotificationIdName{NotifyId::StartTelRecording, "Start Tel Recording"},
    SNotificationIdName{NotifyId::StopTelRecording, "Stop Tel Recording"},
    SNotificationIdName{NotifyId::PlayLastSelect, "Play Last Select"},
    SNotificationIdName{NotifyId::PlayLastTelephone, "Play Last Telephone"},
    SNotificationIdName{NotifyId::StopCurrentPlayback, "Stop Current Playback"},
    SNotificationIdName{NotifyId::RecordingPlaybackComplete, "Recording Playback Complete"},
    SNotificationIdName{NotifyId::UpdateChannelStatusIndicators, "Update Channel Status Indicators"},
    SNotificationIdName{NotifyId::AniMessageFromCard, "ANI Message From Card"},
    SNotificationIdName{NotifyId::AniEmerMessageClear, "ANI Emer Message Clear"},
    SNotificationIdName{NotifyId::PlaySound, "Play Sound"},
    SNotificationIdName{NotifyId::ChangeR2Mute, "Change R2 Mute"},
    SNotificationIdName{NotifyId::ExternalInAcknowledge, "External In Acknowledge"},
    SNotificationIdName{NotifyId::StartInputAlarm, "Start Input Alarm"},
    SNotificationIdName{NotifyId::StopInputAlarm, "Stop Input Alarm"},
    SNotificationIdName{NotifyId::RefreshPopUps, "Refresh Pop Ups"},
    SNotificationIdName{NotifyId::AniVotedMessage, "Ani Voted Message"},
    SNotificationIdName{NotifyId::AniVotedRemoveMessage, "Ani Voted Remove Message"},
    SNotificationIdName{NotifyId::TrcTelFailure, "TRC-TEL Failure"},
    SNotificationIdName{NotifyId::PhoneRingStatus, "Phone Ring Status"},
    SNotificationIdName{NotifyId::PhoneLineStatus, "Phone Line Status"},
    SNotificationIdName{NotifyId::PhoneDialingStatus, "Phone Dialing Status"},
    SNotificationIdName{NotifyId::PhoneFlashStatus, "Phone Flash Status"},
    SNotificationIdName{NotifyId::SetPhoneConferenceMode, "Set Phone Conference Mode"},
    SNotificationIdName{NotifyId::ChangeScreenGroup, "Change Screen Group"},
    SNotificationIdName{NotifyId::QelCadMessageReceived, "Qel CAD Message Received"},
    SNotificationIdName{NotifyId::XBusyLBusy, "XBusy LBusy"},
    SNotificationIdName{NotifyId::AlertLiveComplete, "Alert Live Complete"},
    SNotificationIdName{NotifyId::QplFailure, "QPL Failure"},
    SNotificationIdName{NotifyId::CallerIdReceived, "Caller ID Received"},
    SNotificationIdName{NotifyId::Login, "Login"},
    SNotificationIdName{NotifyId::LogOut, "Log Out"},
    SNotificationIdName{NotifyId::NoServerLogin, "No Server Login"},
    SNotificationIdName{NotifyId::ServerLogin, "Server Login"},
    SNotificationIdName{NotifyId::ServerNotResponding, "Server Not Responding"},
    SNotificationIdName{NotifyId::RecordingOnLocalDisk, "Recording On Local Disk"},
    SNotificationIdName{NotifyId::LocalDiskFull, "Local Disk Full"},
    SNotificationIdName{NotifyId::FileCopyComplete, "File Copy Complete"},
    SNotificationIdName{NotifyId::FileCopyError, "File Copy Error"},
    SNotificationIdName{NotifyId::StatisticsSetInterval, "Statistics Set Interval"},
    SNotificationIdName{NotifyId::LoggingDiskUpdate, "Logging Disk Update"},
    SNotificationIdName{NotifyId::SendPositionData, "Send Position Data"},
    SNotificationIdName{NotifyId::E911AniReceived, "E911 ANI Received"},
    SNotificationIdName{NotifyId::AliDataReceived, "ALI Data Received"},
    SNotificationIdName{NotifyId::AbandonedCall, "Abandoned Call"},
    SNotificationIdName{NotifyId::PhoneEventTimeSet, "Phone Event Time Set"},
    SNotificationIdName{NotifyId::ClearDroppedCall, "Clear Dropped Call"},
    SNotificationIdName{NotifyId::E911TddCharReceived, "E911 TDD Char Received"},
    SNotificationIdName{NotifyId::ProcessKeyboardText, "Process Keyboard Text"},
    SNotificationIdName{NotifyId::CloseKeyboard, "Close Keyboard"},
    SNotificationIdName{NotifyId::DisplayKeyboard, "Display Keyboard"},
    SNotificationIdName{NotifyId::DisplayKeyEntry, "Display Key Entry"},
    SNotificationIdName{NotifyId::CloseKeyEntry, "Close Key Entry"},
    SNotificationIdName{NotifyId::ProcessKeyEntryText, "Process Key Entry Text"},
    SNotificationIdName{NotifyId::TddModeDetected, "TDD Mode Detected"},
    SNotificationIdName{NotifyId::TddModeSet, "Tdd Mode Set"},
    SNotificationIdName{NotifyId::CheckForAliControllerFailure, "Check for ALI Controller Failure"},
    SNotificationIdName{NotifyId::SetAliControllerAddresses, "Set ALI Controller Addresses"},
    SNotificationIdName{NotifyId::SendAliControllerAddr, "Send ALI Controller Addr"},
    SNotificationIdName{NotifyId::AliModemStatus, "ALI Modem Status"},
    SNotificationIdName{NotifyId::Click, "Click"},
    SNotificationIdName{NotifyId::Move, "Move"},
    SNotificationIdName{NotifyId::RightClick, "Right Click"},
    SNotificationIdName{NotifyId::AbandonedCallData, "Abandoned Call Data"},
    SNotificationIdName{NotifyId::AddServerErrorMessage, "Add Server Error Message"},
    SNotificationIdName{NotifyId::RemoveServerErrorMessage, "Remove Server Error Message"},
    SNotificationIdName{NotifyId::RemoveAllCardErrors, "Remove All Card Errors"},
    SNotificationIdName{NotifyId::RequestProgData, "Request Prog. Data"},
    SNotificationIdName{NotifyId::NetworkDownloadComplete, "Network Download Complete"},
    SNotificationIdName{NotifyId::NetworkRestartPosition, "Network Restart Position"},
    SNotificationIdName{NotifyId::BecameTscp, "Became TSCP"},
    SNotificationIdName{NotifyId::StartE911Utility, "Start E911 Utility"},
    SNotificationIdName{NotifyId::E911TestCall, "E911 Test Call"},
    SNotificationIdName{NotifyId::UpdateSelectedStatus, "Update Selected Status"},
    SNotificationIdName{NotifyId::SiteInformationReady, "Site Information Ready"},
    SNotificationIdName{NotifyId::CallNotesReady, "Call Notes Ready"},
};

// The registry row of an id, or null when it is not a notification id.
constexpr const SNotificationIdName* FindNotificationId(uint32_t id) {
    // A linear scan that does not depend on the ascending order, so a misplaced row would still be
    // found. The loop variable must stay a reference: with a copy, the address returned below
    // would point to a local object that is gone after the return.
    for (const SNotificationIdName& row : kNotificationIds) {
        // Compares for an exact match, so an id in a gap never yields a neighbouring row. If an id
        // were entered twice, the first row would win.
        if (row.id == id) {
            // The pointer leads into the constant table itself, so it stays valid for the whole
            // run and the caller must not free it. As the table is an inline variable, each source
            // file gets the same address for the same id.
            return &row;
        }
    }
    // Reached only after the whole table was compared, for example with 32792 or with ID_APP_EXIT.
    // Callers have to test for null before they read the row.
    return nullptr;
}

// The menu text of an id, or empty when the id has none or is not a
// notification id.
constexpr std::string_view NotificationName(uint32_t id) {
    // The lookup result is kept because it is needed twice, for the null test and for the name.
    const SNotificationIdName* row = FindNotificationId(id);
    // An empty result has two causes: ScreensReady (1041) has a row with empty text, while 1043
    // has no row. Use FindNotificationId to tell them apart. For an unknown id the view's data()
    // is null, so print it by its length and not as a C string.
    return row != nullptr ? row->name : std::string_view{};
}
