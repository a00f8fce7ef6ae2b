#pragma once

// The events key handlers are told of.
//
// Status events travel by circuit address: every handler bound to the
// address hears them (OnStatus). Most are numbered after the function type
// of the keys that follow them; the card events come after the last type.
namespace StatusEvent {
inline constexpr int AlertTone = 1;
inline constexpr int AuxInput = 8;
inline constexpr int AuxOutput = 9;
inline constexpr int BurstKeys = 11;
inline constexpr int Indication = 14;
inline constexpr int Frequency = 16;
inline constexpr int Mute = 17;
inline constexpr int Patch = 18;
inline constexpr int Volume = 21;
inline constexpr int Monitor = 37;
inline constexpr int PhonePatch = 40;
inline constexpr int Intercom = 42;
inline constexpr int R2Mute = 44;
inline constexpr int RepeaterDisable = 46;
inline constexpr int Select = 47;
inline constexpr int SelfRepeat = 50;
inline constexpr int Voter = 62;
inline constexpr int Ani = 82;
inline constexpr int AniList = 84;
inline constexpr int AniVoted = 101;
inline constexpr int BurstDisplay = 119;
inline constexpr int CardFailure = 159;
inline constexpr int CardOffLine = 160;
inline constexpr int FrequencyReport = 161;
inline constexpr int PatchGroupStatus = 162;
inline constexpr int Busy = 163;
inline constexpr int CrossBusy = 164;
inline constexpr int LocalBusy = 165;
inline constexpr int Assignment = 166;
}  // namespace StatusEvent

// Phone events travel by function type (OnNotify's event): the telephone
// and E911 keys share one numbering for what happens on a line, a call and
// the TDD.
namespace PhoneEvent {
inline constexpr int LineStatus = 0;
inline constexpr int FlashDone = 1;
inline constexpr int LineOnline = 2;
inline constexpr int LineIdle = 3;
inline constexpr int LineHold = 4;
inline constexpr int OnLineElsewhere = 5;
inline constexpr int DialStart = 8;
inline constexpr int DialEnd = 9;
inline constexpr int AliData = 13;
inline constexpr int Clear = 14;
inline constexpr int Refresh = 15;
inline constexpr int AniReceived = 16;
inline constexpr int Abandoned = 17;
inline constexpr int ClearSelected = 18;
inline constexpr int ClearDropped = 19;
inline constexpr int AnswerSelected = 20;
inline constexpr int RingBack = 21;
inline constexpr int CharReceived = 22;
inline constexpr int SendText = 23;
inline constexpr int SendMessage = 24;
inline constexpr int SendSelected = 25;
inline constexpr int TddState = 26;
inline constexpr int TddLineIdle = 27;
inline constexpr int BargeInBegan = 28;
inline constexpr int BargeInEnded = 29;
inline constexpr int Print = 30;
inline constexpr int Fax = 31;
inline constexpr int RefreshDropped = 32;
inline constexpr int ServerRecord = 33;
inline constexpr int MicMuted = 34;
inline constexpr int MicUnmuted = 35;
}  // namespace PhoneEvent

// Encoder events travel by function type between the paging keys; each is
// numbered after the type of the key that sends it.
namespace EncoderEvent {
inline constexpr int Clear = 24;
inline constexpr int SetFormat = 25;
inline constexpr int Digit = 26;
inline constexpr int StackChanged = 29;
inline constexpr int Added = 70;
}  // namespace EncoderEvent

// The events of the position keys (Position Volume Control, Position All
// Mute) by function type.
namespace PositionKeyEvent {
// Redraw from the stored state (start-up, a stored level changed).
inline constexpr int Refresh = 0;
// Another key of the same type acted (the Position All Mute was used, a
// Position Volume Control changed a level).
inline constexpr int OtherKeyActed = 1;
}  // namespace PositionKeyEvent

// What the Change Screen keys redraw: the value of their event 0.
namespace ChangeScreenRefresh {
inline constexpr int CallLight = 175;
inline constexpr int Ringing = 176;
}  // namespace ChangeScreenRefresh

// The events of the Call Notes Display key.
namespace CallNotesEvent {
inline constexpr int LookUp = 1;
inline constexpr int PageReady = 2;
inline constexpr int Clear = 3;
}  // namespace CallNotesEvent

// The events of the E911 Site Info key.
namespace SiteInfoEvent {
inline constexpr int PageReady = 1;
inline constexpr int LookUp = 2;
inline constexpr int Clear = 3;
}  // namespace SiteInfoEvent
