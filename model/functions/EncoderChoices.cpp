/*
 * Holds the texts and stored values of the encoder settings and hands them out as spans over
 * constant arrays. In the plain lists the position of a text is its stored value, so entries can't
 * be reordered or inserted without changing what saved settings mean. Burst types and steering
 * types instead pair each text with an explicit value, because theirs do not start at 0 or do not
 * run in steps of one.
 */
#include "model/functions/EncoderChoices.h"

namespace {

constexpr const char* kClearTypes[] = {"Backspace", "Entry Line", "Entire Stack", "Last Stack Item",
                                       "Encoder Stack Item"};
// The digits sit at their own value, then "A" to "D" are 10 to 13, "*" is 14, "#" is 15 and
// "Enter" is 16.
constexpr const char* kPadDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7",    "8",
                                      "9", "A", "B", "C", "D", "*", "#", "Enter"};
// The order follows the format codes that CreateEncoderFormat takes, from 0 for "1+1" to 6 for
// "Custom".
constexpr const char* kFormatNames[] = {"1+1", "2+2", "5/6", "DTMF Live", "DTMF Store", "Rotary", "Custom"};
// The index equals the delay in seconds: "No delay" is 0 and "10 seconds" is 10.
constexpr const char* kTalkDelays[] = {"No delay",  "1 second",  "2 seconds", "3 seconds",
                                       "4 seconds", "5 seconds", "6 seconds", "7 seconds",
                                       "8 seconds", "9 seconds", "10 seconds"};
// The letters I, O and X are skipped in the MOT plans, so an index can't be worked out from the
// letter: "MOT H" is 6 but "MOT J" is 7. The list ends with "GENERAL ALTERNATE" at 27.
constexpr const char* kCodePlans1Plus1[] = {"MOT B",
                                            "MOT C",
                                            "MOT D",
                                            "MOT E",
                                            "MOT F",
                                            "MOT G",
                                            "MOT H",
                                            "MOT J",
                                            "MOT K",
                                            "MOT L",
                                            "MOT M",
                                            "MOT N",
                                            "MOT P",
                                            "MOT Q",
                                            "MOT R",
                                            "MOT S",
                                            "MOT T",
                                            "MOT U",
                                            "MOT V",
                                            "MOT W",
                                            "MOT Y",
                                            "MOT MT",
                                            "GE X",
                                            "GE Y",
                                            "GE Z",
                                            "GENERAL",
                                            "MODIFIED GENERAL",
                                            "GENERAL ALTERNATE"};
constexpr const char* kGroupDiagonal[] = {"Group Call", "Diagonal 1st", "Diagonal 2nd", "Diagonal CDF"};
// Four parts in the order of the "1/Gap/2/G" label. Index 3 is the one entry with a gap other than
// zero, 0.25.
constexpr const char* kTimings1Plus1[] = {
    "1.00/0.00/3.00/8.00", "0.40/0.00/0.80/8.00", "1.00/0.00/3.00/6.00",
    "1.00/0.25/3.00/6.00", "1.00/0.00/1.00/4.00", "0.40/0.00/0.80/4.00",
    "0.50/0.00/0.50/3.00", "0.40/0.00/0.40/3.00", "2.70/0.00/0.80/8.00"};
constexpr const char* kCodeSeries2Plus2[] = {"Code Series A", "Code Series B", "Code Series Z"};
// Three parts in the order of the "F1F2/F3F4/G" label.
constexpr const char* kTimings2Plus2[] = {"1.25/1.00/5.00", "1.50/3.00/5.00"};
constexpr const char* kToneSeries56[] = {"EIA", "CCIR", "ZVEI"};
// "None" takes index 0, so a digit is stored one higher than its value: "0" is 1 and "9" is 10.
constexpr const char* kPreambleDigits[] = {"None", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr const char* kDtmfFrequencyTables[] = {"Standard", "Alternate"};
// The stored value is the index, not the frequency: 0 for 1500 Hz and 1 for 2805 Hz.
constexpr const char* kRotaryToneFrequencies[] = {"1500", "2805"};
// Values start at 1, so they must be looked up by the value member and not by position; 0 has no
// text.
constexpr EncoderChoice kBurstTypes[] = {{1, "Single"}, {2, "DTMF"}};
// Each value is a single bit, so several can be combined in one field: 0x5 is burst tone with
// frequency. The trailing blanks belong to the texts.
constexpr EncoderChoice kSteeringBits[] = {
    {0x1, "Burst Tone "}, {0x2, "TRC"}, {0x4, "Frequency"}, {0x8, "Site "}};
// Stored from 0, so "F1" is 0 and "F16" is 15, unlike the channel lists, where frequency 1 is
// stored as 1.
constexpr const char* kFrequencies[] = {"F1", "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",
                                        "F9", "F10", "F11", "F12", "F13", "F14", "F15", "F16"};
// Also stored from 0: port "1" is 0 and port "6" is 5.
constexpr const char* kSiteIoPorts[] = {"1", "2", "3", "4", "5", "6"};

}  // namespace

std::span<const char* const> EncoderClearTypeTexts() {
    return kClearTypes;
}
std::span<const char* const> EncoderPadDigitTexts() {
    return kPadDigits;
}
std::span<const char* const> EncoderFormatNames() {
    return kFormatNames;
}
std::span<const char* const> EncoderTalkDelayTexts() {
    return kTalkDelays;
}
std::span<const char* const> Encoder1Plus1CodePlanTexts() {
    return kCodePlans1Plus1;
}
std::span<const char* const> Encoder1Plus1GroupDiagonalTexts() {
    return kGroupDiagonal;
}
std::span<const char* const> Encoder1Plus1TimingTexts() {
    return kTimings1Plus1;
}
std::span<const char* const> Encoder2Plus2CodeSeriesTexts() {
    return kCodeSeries2Plus2;
}
std::span<const char* const> Encoder2Plus2TimingTexts() {
    return kTimings2Plus2;
}
std::span<const char* const> Encoder56ToneSeriesTexts() {
    return kToneSeries56;
}
std::span<const char* const> Encoder56PreambleDigitTexts() {
    return kPreambleDigits;
}
std::span<const char* const> EncoderDtmfFrequencyTableTexts() {
    return kDtmfFrequencyTables;
}
std::span<const char* const> EncoderRotaryToneFrequencyTexts() {
    return kRotaryToneFrequencies;
}
std::span<const EncoderChoice> EncoderBurstTypeChoices() {
    return kBurstTypes;
}
std::span<const EncoderChoice> EncoderSteeringTypeBits() {
    return kSteeringBits;
}
std::span<const char* const> EncoderFrequencyTexts() {
    return kFrequencies;
}
std::span<const char* const> EncoderSiteIoPortTexts() {
    return kSiteIoPorts;
}
