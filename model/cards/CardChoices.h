#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

// Texts the editor shows for the enumerated settings of the card
// definitions; the index of a text is the value stored.

namespace card_choices {
// Keying tones; the number is the tone frequency in Hz (three blanks in F7 and F8).
inline constexpr auto kKeyingTone = std::to_array<const char*>(
    {"None", "1950 F1", "1850 F2", "1350 F3", "1250 F4", "1150 F5", "1050 F6", "950   F7", "750   F8", "850",
     "1550", "1450", "1650", "1750", "550", "450", "650"});
inline constexpr auto kKeyingToneHz = std::to_array<uint32_t>(
    {0, 1950, 1850, 1350, 1250, 1150, 1050, 950, 750, 850, 1550, 1450, 1650, 1750, 550, 450, 650});
inline constexpr auto kControlLines = std::to_array<const char*>({"2 Wire", "4 Wire", "6 Wire"});
inline constexpr auto kLoggingOutput = std::to_array<const char*>({"Log", "P.A."});
inline constexpr auto kDefaultSpeaker = std::to_array<const char*>(
    {"Unsel", "Aux 1", "Aux 2", "Aux 3", "Aux 4", "Aux 5", "Aux 6", "Aux 7", "Aux 8", "Aux 9", "Aux 10"});
// The receiver's list writes no blank before the number.
inline constexpr auto kReceiverDefaultSpeaker = std::to_array<const char*>(
    {"Unsel", "Aux1", "Aux2", "Aux3", "Aux4", "Aux5", "Aux6", "Aux7", "Aux8", "Aux9", "Aux10"});
inline constexpr auto kRingSoundSpeaker = std::to_array<const char*>(
    {"Unselect", "Aux 1", "Aux 2", "Aux 3", "Aux 4", "Aux 5", "Aux 6", "Aux 7", "Aux 8", "Aux 9", "Aux 10"});
inline constexpr auto kAniDecoderType = std::to_array<const char*>({"MDC-1200", "GE-Star", "Transcrypt"});
inline constexpr auto kAniModelMdc1200 =
    std::to_array<const char*>({"Motorola RapidCall STAT-ALERT Option E650"});
inline constexpr auto kAniModelGeStar =
    std::to_array<const char*>({"Cimarron Model C-Mark I", "Coded Model 1207"});
inline constexpr auto kAniModelOther = std::to_array<const char*>({"TR-3000"});
inline constexpr auto kStatisticsGroup =
    std::to_array<const char*>({"None", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
inline constexpr auto kCorRelay = std::to_array<const char*>({"1", "2", "3", "4", "5", "6"});
// The TR-TEL's list numbers its extra sounds from 2, the QPL's and QTI's from 3.
inline constexpr auto kTrTelRingSound =
    std::to_array<const char*>({"Admin. Sound", "E911 Sound", "Ring Sound 2", "Ring Sound 3", "Ring Sound 4",
                                "Ring Sound 5", "Ring Sound 6", "Ring Sound 7", "Ring Sound 8",
                                "Ring Sound 9", "Ring Sound 10", "Ring Sound 11", "Ring Sound 12"});
inline constexpr auto kLineRingSound = std::to_array<const char*>(
    {"Admin. Sound", "E911 Sound", "Ring Sound 3", "Ring Sound 4", "Ring Sound 5", "Ring Sound 6",
     "Ring Sound 7", "Ring Sound 8", "Ring Sound 9", "Ring Sound 10", "Ring Sound 11", "Ring Sound 12"});
inline constexpr auto kStartMethod = std::to_array<const char*>({"Loop Start", "Ground Start"});
inline constexpr auto kSpeakerControl =
    std::to_array<const char*>({"Screen", "None", "Pot1", "Pot2", "Pot3", "Pot4", "Pot5", "Pot6", "Pot7",
                                "Pot8", "Pot9", "Pot10", "Pot11", "Pot12"});
inline constexpr auto kClockDisplay = std::to_array<const char*>({"24 Hour", "12 Hour", "Off"});
inline constexpr auto kRelay = std::to_array<const char*>(
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "Tel 1", "Tel 2"});
inline constexpr auto kPositionPriority = std::to_array<const char*>({"2", "3", "4", "5"});
inline constexpr auto kLeftFootswitch = std::to_array<const char*>({"PTT", "Monitor", "Ani Voted Select"});
inline constexpr auto kRightMouse = std::to_array<const char*>({"None", "PTT", "Select"});
inline constexpr auto kDimmerLevel = std::to_array<const char*>({"Lighest", "Default", "Darker", "Darkest"});
}  // namespace card_choices

// Keying tone of a frequency entry (CFreqInfo); kKeyingToneHz gives the tone frequency.
inline constexpr std::span<const char* const> kKeyingToneChoices = card_choices::kKeyingTone;
// TRC "Control Lines".
inline constexpr std::span<const char* const> kControlLinesChoices = card_choices::kControlLines;
// TRC and TRI logging output.
inline constexpr std::span<const char* const> kLoggingOutputChoices = card_choices::kLoggingOutput;
// Default speaker of a TRC, TR-TEL, QPL and QTI line, and the position's
// "Unselect Audio Default Speaker".
inline constexpr std::span<const char* const> kDefaultSpeakerChoices = card_choices::kDefaultSpeaker;
// Default speaker of a TRI receiver.
inline constexpr std::span<const char* const> kReceiverDefaultSpeakerChoices =
    card_choices::kReceiverDefaultSpeaker;
// The position's "Ring Sound Speaker".
inline constexpr std::span<const char* const> kRingSoundSpeakerChoices = card_choices::kRingSoundSpeaker;
// TRC ANI "Decoder Type".
inline constexpr std::span<const char* const> kAniDecoderTypeChoices = card_choices::kAniDecoderType;
// TRC and TRI "Statistics Group".
inline constexpr std::span<const char* const> kStatisticsGroupChoices = card_choices::kStatisticsGroup;
// TRC "COR Relay".
inline constexpr std::span<const char* const> kCorRelayChoices = card_choices::kCorRelay;
// TR-TEL "Ring Sound".
inline constexpr std::span<const char* const> kTrTelRingSoundChoices = card_choices::kTrTelRingSound;
// QPL and QTI line "Ring Sound".
inline constexpr std::span<const char* const> kLineRingSoundChoices = card_choices::kLineRingSound;
// QPL line "Start Method".
inline constexpr std::span<const char* const> kStartMethodChoices = card_choices::kStartMethod;
// Speaker "Control".
inline constexpr std::span<const char* const> kSpeakerControlChoices = card_choices::kSpeakerControl;
// Position "Clock Display".
inline constexpr std::span<const char* const> kClockDisplayChoices = card_choices::kClockDisplay;
// Position PTT, phone and error relays.
inline constexpr std::span<const char* const> kRelayChoices = card_choices::kRelay;
// "Position Priority Level".
inline constexpr std::span<const char* const> kPositionPriorityChoices = card_choices::kPositionPriority;
// "Left Footswitch".
inline constexpr std::span<const char* const> kLeftFootswitchChoices = card_choices::kLeftFootswitch;
// "Right Mouse".
inline constexpr std::span<const char* const> kRightMouseChoices = card_choices::kRightMouse;
// Screen dimmer "Level ".
inline constexpr std::span<const char* const> kDimmerLevelChoices = card_choices::kDimmerLevel;

// The ANI models offered for a decoder type (any type past the first two offers "TR-3000").
std::span<const char* const> AniModelChoices(int32_t decoderType);

// Number of DC keying current codes: 0 "None" and 1 to 81.
inline constexpr int kDcCurrentCodes = 82;
// Text of a DC keying current code: "None" for 0, "0" for 41, else
// (code - 41) * 0.5 mA with one decimal and the unit ("-20.0 mA" to
// "20.0 mA"); an empty text for a code past 81.
std::string DcCurrentText(uint32_t code);
// Number of TRC keying choices ("Monitor " and "Repeater Disable").
inline constexpr int kKeyingChoices = 83;
// Text of a TRC keying choice: "None", "Tone", then the DC currents from
// "-20.0 mA" to "20.0 mA" (index 42 is "0"); empty past the end.
std::string KeyingChoiceText(int index);
