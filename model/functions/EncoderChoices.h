#pragma once

#include <cstdint>
#include <span>

// The texts the editor shows for the enumerated settings of the encoder and
// paging functions and formats. Where a list is given as a plain span, the
// stored value is the index of its text; these texts are part of the format,
// since the editor stores and restores a field by looking its text up here.

// A choice whose stored value is not its position in the list.
struct EncoderChoice {
    uint16_t value;
    const char* text;
};

// CEncoderClear clear type.
std::span<const char* const> EncoderClearTypeTexts();
// CEncoderPad digit.
std::span<const char* const> EncoderPadDigitTexts();

// Format code of a format: "1+1" .. "Custom" (a plain format base holds 7,
// which has no text).
std::span<const char* const> EncoderFormatNames();
// Talk delay: "No delay", "1 second" .. "10 seconds".
std::span<const char* const> EncoderTalkDelayTexts();

// "1+1" format: code plan ("MOT B" .. "GENERAL ALTERNATE"), group/diagonal
// call, timing.
std::span<const char* const> Encoder1Plus1CodePlanTexts();
std::span<const char* const> Encoder1Plus1GroupDiagonalTexts();
std::span<const char* const> Encoder1Plus1TimingTexts();
// "2+2" format: code series and timing.
std::span<const char* const> Encoder2Plus2CodeSeriesTexts();
std::span<const char* const> Encoder2Plus2TimingTexts();
// "5/6" format: tone series and preamble digit ("None", then "0" .. "9").
std::span<const char* const> Encoder56ToneSeriesTexts();
std::span<const char* const> Encoder56PreambleDigitTexts();
// "DTMF Store" format: frequency table.
std::span<const char* const> EncoderDtmfFrequencyTableTexts();
// "Rotary" format: tone frequency in Hz.
std::span<const char* const> EncoderRotaryToneFrequencyTexts();

// CEncoderSingleButton: burst type (1 "Single", 2 "DTMF"), the bits of the
// steering types, frequency ("F1" .. "F16") and site I/O port ("1" .. "6").
std::span<const EncoderChoice> EncoderBurstTypeChoices();
std::span<const EncoderChoice> EncoderSteeringTypeBits();
std::span<const char* const> EncoderFrequencyTexts();
std::span<const char* const> EncoderSiteIoPortTexts();

// Labels of the format and single-button settings as the editor shows them.
inline constexpr const char* kEncoderCodePlanLabel = "Code Plan";
inline constexpr const char* kEncoderCodeSeriesLabel = "Code Series";
inline constexpr const char* kEncoderToneSeriesLabel = "Tone Series";
inline constexpr const char* kEncoderFrequencyTableLabel = "Frequency Table";
inline constexpr const char* kEncoderToneFrequencyLabel = "Tone Frequency";
inline constexpr const char* kEncoder1Plus1TimingLabel = "Timing (1/Gap/2/G) ";
inline constexpr const char* kEncoder2Plus2TimingLabel = "Timing(F1F2/F3F4/G) ";
inline constexpr const char* kEncoderDeEmphasizeLabel = "De-emphasize ";
inline constexpr const char* kEncoderDualFunctionLabel = "Dual Function";
inline constexpr const char* kEncoderDisplayCapCodeLabel = "Display Cap-Code";
inline constexpr const char* kEncoderCallNumberLabel = "Call Number";
inline constexpr const char* kEncoderGroupNameLabel = "Group Name";
inline constexpr const char* kEncoderAutoSendLabel = "Auto-Send ";
inline constexpr const char* kEncoderProgrammableLabel = "Programmable";
inline constexpr const char* kEncoderRestoreSiteLabel = "Restore Site after steering";
inline constexpr const char* kEncoderSiteChannelLabel = "Site Channel";
