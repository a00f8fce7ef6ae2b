#pragma once

#include <cstdint>

// The card packet opcodes (header byte 4) and their sub-types (byte 5, bits
// 7-3), as the position program, the cards and the other positions speak
// them. Each number is written here once; the packet layout is in
// platform/CardPacket.h. Where one opcode serves both directions, the name
// says what it carries, not who sends it.
namespace CardOp {
// Channel transmit: key and unkey a TRC, and the list transmit of a group.
inline constexpr uint8_t Unkey = 0x00;
inline constexpr uint8_t Key = 0x01;
inline constexpr uint8_t PagingEncoder = 0x02;
inline constexpr uint8_t Alert = 0x04;
inline constexpr uint8_t Intercom = 0x06;
inline constexpr uint8_t IntercomTalk = 0x07;
inline constexpr uint8_t EipTone = 0x08;
inline constexpr uint8_t MorseId = 0x0A;
inline constexpr uint8_t AlertLive = 0x0B;
inline constexpr uint8_t ListTransmit = 0x0C;

// Reports of the cards (status thread).
inline constexpr uint8_t CallLight = 0x20;
inline constexpr uint8_t ChannelBusy = 0x21;
inline constexpr uint8_t ExternalInputs = 0x22;
inline constexpr uint8_t VoterInputs = 0x23;
inline constexpr uint8_t EipToneStatus = 0x24;
inline constexpr uint8_t LocalRelayInputs = 0x26;
inline constexpr uint8_t TelephoneOffHook = 0x27;
inline constexpr uint8_t PushToTalk = 0x28;
inline constexpr uint8_t EncoderPushToTalk = 0x29;
inline constexpr uint8_t HeadsetPlugged = 0x2B;
inline constexpr uint8_t ManualVolumePot = 0x2C;
inline constexpr uint8_t PhonePatchVox = 0x2D;
inline constexpr uint8_t VuMeter = 0x2E;
inline constexpr uint8_t ChannelMessage = 0x2F;
inline constexpr uint8_t LeftFootSwitch = 0x30;
inline constexpr uint8_t Recorder = 0x31;
// Telephone call records between positions (the line event time among them).
inline constexpr uint8_t Telephone = 0x32;

// Commands to the cards and the own position.
inline constexpr uint8_t DateTime = 0x40;
// The local interface card's sound output path: sub-type 1 on while the PC
// plays a sound or a recording, 0 off again.
inline constexpr uint8_t SoundOutput = 0x41;
// The channel frequency; without a payload it has a TRC start again.
inline constexpr uint8_t Frequency = 0x42;
inline constexpr uint8_t R2Mute = 0x43;
inline constexpr uint8_t ChannelRepeater = 0x44;
inline constexpr uint8_t ChannelSelfRepeat = 0x45;
// Select a channel, or route a line's audio to the position.
inline constexpr uint8_t Select = 0x48;
inline constexpr uint8_t AudioDistribution = 0x49;
inline constexpr uint8_t Monitor = 0x4A;
inline constexpr uint8_t CardRelays = 0x4B;
inline constexpr uint8_t ChannelPatch = 0x4C;
inline constexpr uint8_t PhonePatch = 0x4D;
inline constexpr uint8_t LocalDial = 0x4E;
inline constexpr uint8_t RelayOutputs = 0x50;
// The level (and mute level) of a channel, a line or the position.
inline constexpr uint8_t Level = 0x51;
inline constexpr uint8_t SpeakerOverride = 0x52;
// The speaker of a channel or a line, and the side tone.
inline constexpr uint8_t Speaker = 0x53;
inline constexpr uint8_t SpeakerLevel = 0x54;
inline constexpr uint8_t TelephoneOnline = 0x55;
inline constexpr uint8_t SelectMonitor = 0x56;
inline constexpr uint8_t VoterControl = 0x57;
inline constexpr uint8_t DamMask = 0x58;
inline constexpr uint8_t Assignment = 0x59;
inline constexpr uint8_t Takeover = 0x5A;
inline constexpr uint8_t MuteList = 0x5B;
inline constexpr uint8_t EmergencyAcknowledged = 0x5C;
inline constexpr uint8_t VotedAcknowledged = 0x5D;
// Telephone line commands and line events.
inline constexpr uint8_t Phone = 0x5E;
inline constexpr uint8_t Tone = 0x5F;

// The start-up protocol.
inline constexpr uint8_t Password = 0x80;
inline constexpr uint8_t DiagSettings = 0x81;
inline constexpr uint8_t InitComplete = 0x82;
inline constexpr uint8_t AudioSlots = 0x84;
inline constexpr uint8_t Bid = 0x85;
inline constexpr uint8_t OnLine = 0x86;
inline constexpr uint8_t PositionReady = 0x87;
inline constexpr uint8_t ScpTakeover = 0x88;
inline constexpr uint8_t TrcConfig = 0x89;
inline constexpr uint8_t TriConfig = 0x8A;
inline constexpr uint8_t CicConfig = 0x8B;
inline constexpr uint8_t PicConfig = 0x8C;
inline constexpr uint8_t AdcSettings = 0x8D;
inline constexpr uint8_t Logon = 0x8E;

// The background diagnostics: supervision, tests and exchange between
// positions.
inline constexpr uint8_t AudioBusTest = 0x90;
inline constexpr uint8_t CardPoll = 0x91;
inline constexpr uint8_t PositionPoll = 0x92;
inline constexpr uint8_t T1Test = 0x93;
inline constexpr uint8_t PositionData = 0x94;
inline constexpr uint8_t DamAudioTest = 0x95;
inline constexpr uint8_t TrcLoopTest = 0x96;
inline constexpr uint8_t TriLoopTest = 0x98;
inline constexpr uint8_t LineAssignments = 0x99;
inline constexpr uint8_t Netclock = 0x9B;
inline constexpr uint8_t QplConfig = 0x9C;
inline constexpr uint8_t LineTest = 0x9D;
inline constexpr uint8_t QtiConfig = 0x9E;
inline constexpr uint8_t RestartCount = 0x9F;
inline constexpr uint8_t PrintStatistics = 0xA0;
inline constexpr uint8_t ClearStatistics = 0xA1;
inline constexpr uint8_t AliModemStatus = 0xA2;
// The E911 acknowledgement; also the answer to an ALI modem status.
inline constexpr uint8_t E911Acknowledge = 0xA3;
inline constexpr uint8_t Download = 0xC0;
// Resets a card (the technician's Reset Card).
inline constexpr uint8_t CardReset = 0xC1;
inline constexpr uint8_t FileTransfer = 0xC2;
inline constexpr uint8_t ExpandArchive = 0xC3;
inline constexpr uint8_t RemoteRestart = 0xC4;
inline constexpr uint8_t PrintLine = 0xE0;
inline constexpr uint8_t AlarmSilenced = 0xE2;
}  // namespace CardOp

// Sub-types, by the opcode they go with.
namespace CardSub {
namespace Key {
inline constexpr uint8_t Key = 1;
}
namespace ListTransmit {
inline constexpr uint8_t Unkey = 31;
}
namespace PagingEncoder {
inline constexpr uint8_t OnePlusOne = 1;
inline constexpr uint8_t TwoPlusTwo = 2;
inline constexpr uint8_t FiveSix = 3;
inline constexpr uint8_t DtmfStore = 5;
inline constexpr uint8_t Rotary = 6;
inline constexpr uint8_t Custom = 8;
// Live DTMF: the entry ends, its first digit, each next digit, the key
// released.
inline constexpr uint8_t LiveEnd = 0;
inline constexpr uint8_t LiveFirstDigit = 4;
inline constexpr uint8_t LiveNextDigit = 9;
inline constexpr uint8_t LiveReleased = 10;
}  // namespace PagingEncoder
namespace ExternalInputs {
inline constexpr uint8_t Acknowledge = 1;
}
namespace Telephone {
// A line's state changed: the line, its state and the position.
inline constexpr uint8_t LineStatus = 1;
inline constexpr uint8_t LineEventTime = 16;
}  // namespace Telephone
namespace AudioDistribution {
inline constexpr uint8_t Start = 0;
// Stops the distribution; to the audio distribution card, a reset.
inline constexpr uint8_t Stop = 1;
inline constexpr uint8_t IntercomLevel = 4;
}  // namespace AudioDistribution
namespace Level {
inline constexpr uint8_t ChannelLevels = 2;
}
namespace Assignment {
inline constexpr uint8_t Assign = 1;
}
// Telephone line commands and the line events the cards report back.
namespace Phone {
inline constexpr uint8_t Take = 0;
inline constexpr uint8_t ReleaseOrHold = 1;
inline constexpr uint8_t SuperRelease = 2;
inline constexpr uint8_t DialNumber = 3;
inline constexpr uint8_t DialDigit = 4;
inline constexpr uint8_t Flash = 5;
inline constexpr uint8_t MicMute = 6;
inline constexpr uint8_t Conference = 7;
inline constexpr uint8_t Connect = 8;
inline constexpr uint8_t AliRequest = 10;
inline constexpr uint8_t TddMode = 11;
inline constexpr uint8_t TddSend = 13;
inline constexpr uint8_t DroppedCall = 14;
inline constexpr uint8_t Headset = 16;
}  // namespace Phone
namespace Tone {
inline constexpr uint8_t On = 0;
inline constexpr uint8_t Off = 1;
}  // namespace Tone
namespace DiagSettings {
inline constexpr uint8_t Settings = 0;
inline constexpr uint8_t GscCardTest = 1;
inline constexpr uint8_t GscPositionTest = 2;
}  // namespace DiagSettings
namespace InitComplete {
inline constexpr uint8_t Complete = 1;
inline constexpr uint8_t CardOnLine = 2;
inline constexpr uint8_t PositionInitialized = 3;
}  // namespace InitComplete
namespace AudioSlots {
inline constexpr uint8_t Slots = 0;
inline constexpr uint8_t SlotsTaken = 1;
inline constexpr uint8_t SlotTable = 2;
inline constexpr uint8_t SlotTableTaken = 3;
inline constexpr uint8_t LineSlots = 4;
}  // namespace AudioSlots
namespace Bid {
// To a PIC: it becomes the system master PIC.
inline constexpr uint8_t ControlsSystem = 1;
inline constexpr uint8_t Candidate = 2;
inline constexpr uint8_t Scp = 3;
// To the own PIC: it takes the system master role.
inline constexpr uint8_t OwnSystemMaster = 4;
}  // namespace Bid
namespace OnLine {
inline constexpr uint8_t Active = 0;
inline constexpr uint8_t Standby = 1;
}  // namespace OnLine
// The arbitration of the controlling position (to all positions).
namespace ScpTakeover {
inline constexpr uint8_t Announce = 0;
// The SCP is back: a temporary SCP gives up.
inline constexpr uint8_t Takeover = 1;
// Arbitrate again.
inline constexpr uint8_t NoScp = 2;
inline constexpr uint8_t KeepAlive = 3;
// Become the temporary SCP.
inline constexpr uint8_t Successor = 4;
}  // namespace ScpTakeover
// The card configuration opcodes (TRC, TRI, CIC, PIC, QPL, QTI).
namespace Config {
inline constexpr uint8_t Load = 0;
inline constexpr uint8_t Request = 1;
inline constexpr uint8_t Report = 2;
inline constexpr uint8_t QtiAliControllers = 2;
inline constexpr uint8_t Accepted = 3;
inline constexpr uint8_t Failed = 4;
inline constexpr uint8_t CadBaudRate = 5;
inline constexpr uint8_t Recorders = 5;
inline constexpr uint8_t TrcTelephone = 5;
inline constexpr uint8_t Taken = 6;
inline constexpr uint8_t Relays = 6;
}  // namespace Config
namespace AdcSettings {
inline constexpr uint8_t LoopTest = 1;
}
namespace Logon {
inline constexpr uint8_t Request = 0;
inline constexpr uint8_t Reply = 1;
inline constexpr uint8_t Image = 2;
inline constexpr uint8_t Ready = 3;
inline constexpr uint8_t CpldTaken = 4;
}  // namespace Logon
namespace PositionData {
inline constexpr uint8_t ConfigRecords = 0;
// A card found (status 1) or lost (status 0), with its revision.
inline constexpr uint8_t CardRevision = 1;
inline constexpr uint8_t CardOnOffLine = 2;
inline constexpr uint8_t ConfigRecordsTaken = 3;
inline constexpr uint8_t Statistics = 4;
inline constexpr uint8_t StatisticsTaken = 5;
inline constexpr uint8_t ProgramFileQuery = 6;
inline constexpr uint8_t ProgramFileReply = 7;
// The statistics print intervals, three words low byte first.
inline constexpr uint8_t PrintIntervals = 8;
}  // namespace PositionData
namespace LineAssignments {
inline constexpr uint8_t Taken = 1;
}
namespace QtiConfig {
inline constexpr uint8_t AliPairAnnounce = 2;
}
namespace AudioBusTest {
inline constexpr uint8_t Card = 0;
inline constexpr uint8_t Position = 1;
inline constexpr uint8_t Passed = 2;
inline constexpr uint8_t Stopped = 3;
}  // namespace AudioBusTest
namespace CardPoll {
inline constexpr uint8_t Poll = 0;
inline constexpr uint8_t Reply = 1;
}  // namespace CardPoll
namespace PositionPoll {
inline constexpr uint8_t Poll = 0;
inline constexpr uint8_t Reply = 1;
inline constexpr uint8_t ProgramInfoRequest = 2;
inline constexpr uint8_t ProgramInfo = 3;
}  // namespace PositionPoll
namespace T1Test {
inline constexpr uint8_t Reply = 1;
inline constexpr uint8_t LinkLost = 3;
}  // namespace T1Test
namespace Netclock {
inline constexpr uint8_t LostSync = 1;
inline constexpr uint8_t InSync = 2;
inline constexpr uint8_t NotResponding = 3;
inline constexpr uint8_t Responding = 4;
}  // namespace Netclock
namespace LineTest {
inline constexpr uint8_t Start = 0;
inline constexpr uint8_t Reply = 1;
// The QTI's loop-start test and its answer.
inline constexpr uint8_t LoopStart = 2;
inline constexpr uint8_t SourceDestReply = 3;
}  // namespace LineTest
// The audio tests of the local CIC's DAMs and of the CAM, and the test tones.
namespace DamAudioTest {
inline constexpr uint8_t Automatic = 0;
inline constexpr uint8_t Reply = 1;
inline constexpr uint8_t Static = 2;
inline constexpr uint8_t Tone = 3;
inline constexpr uint8_t CamAutomatic = 4;
inline constexpr uint8_t CamReply = 5;
inline constexpr uint8_t CamStatic = 6;
}  // namespace DamAudioTest
// The TRC and TRI audio loop tests.
namespace LoopTest {
inline constexpr uint8_t Automatic = 0;
inline constexpr uint8_t Reply = 1;
inline constexpr uint8_t Static = 2;
}  // namespace LoopTest
// The software download of a card, step by step.
namespace Download {
inline constexpr uint8_t Erase = 0;
inline constexpr uint8_t Erased = 1;
inline constexpr uint8_t Text = 2;
inline constexpr uint8_t Accepted = 3;
inline constexpr uint8_t Nak = 4;
inline constexpr uint8_t Complete = 5;
inline constexpr uint8_t MainEraseFailed = 6;
inline constexpr uint8_t BootEraseFailed = 7;
inline constexpr uint8_t Records = 9;
inline constexpr uint8_t BankedRecords = 10;
}  // namespace Download
namespace FileTransfer {
inline constexpr uint8_t Offer = 0;
inline constexpr uint8_t Accepted = 1;
inline constexpr uint8_t Block = 2;
inline constexpr uint8_t BlockWritten = 3;
inline constexpr uint8_t End = 4;
inline constexpr uint8_t Check = 5;
}  // namespace FileTransfer
namespace ExpandArchive {
inline constexpr uint8_t Expand = 0;
inline constexpr uint8_t Expanded = 1;
inline constexpr uint8_t Failed = 2;
}  // namespace ExpandArchive
namespace RemoteRestart {
inline constexpr uint8_t Request = 0;
inline constexpr uint8_t Acknowledged = 1;
}  // namespace RemoteRestart
namespace PrintLine {
inline constexpr uint8_t Line = 0;
inline constexpr uint8_t Taken = 1;
inline constexpr uint8_t OffLine = 2;
inline constexpr uint8_t OnLine = 3;
}  // namespace PrintLine
}  // namespace CardSub

// The busy types of a channel busy report (its first payload byte).
namespace ChannelBusyType {
inline constexpr uint8_t TalkDelay = 3;
inline constexpr uint8_t PublicAddress = 4;
inline constexpr uint8_t Eip = 5;
}  // namespace ChannelBusyType

// The results of a TRC's audio loop test: one bit a loop that passed.
namespace TrcLoopResult {
inline constexpr uint8_t Transmit = 0x01;
inline constexpr uint8_t Receive = 0x02;
inline constexpr uint8_t Logging = 0x08;
inline constexpr uint8_t AllPassed = Transmit | Receive | Logging;
}  // namespace TrcLoopResult
