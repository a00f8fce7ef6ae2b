#pragma once

#include <array>
#include <cstdint>
#include <span>

// Texts the editor shows for the settings of the auxiliary, recorder, serial
// and voter keys; the index of a text is the value stored.

namespace auxiliary_choices {
inline constexpr auto kInputType =
    std::to_array<const char*>({"Input", "Latched Input", "Latched Input w/ Cross Indicate"});
inline constexpr auto kOutputType = std::to_array<const char*>(
    {"Alternate Action", "Momentary", "Output On", "Output Off", "Alternate with Headset"});
inline constexpr auto kPort = std::to_array<const char*>(
    {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "Tel 1", "Tel 2"});
inline constexpr auto kRecorderCommandAtis = std::to_array<const char*>(
    {"Display", "Play/Pause", "Fast Forward", "Rewind", "Save", "Restore", "Set", "Self-test"});
inline constexpr auto kRecorderCommandExacom = std::to_array<const char*>(
    {"Display", "Play/Pause", "Fast Forward", "Rewind", "Save", "Stop/Last", "Supervisor", "Norm/Slow"});
inline constexpr auto kRecorderManufacturer = std::to_array<const char*>({"ATIS", "EXACOM"});
inline constexpr auto kComPort = std::to_array<const char*>({"COM1", "COM2", "COM3", "COM4", "QEL"});
inline constexpr auto kRecorderType = std::to_array<const char*>({"Select", "Telephone"});
inline constexpr auto kVoterType = std::to_array<const char*>({"Select", "Disable", "Normal"});
inline constexpr auto kDataLength = std::to_array<const char*>({"7 bits", "8 bits"});
inline constexpr auto kParity = std::to_array<const char*>({"None", "Even", "Odd"});
inline constexpr auto kStopBits = std::to_array<const char*>({"1 bit", "2 bits"});
inline constexpr auto kBaudRate = std::to_array<const char*>({"300", "1200", "4800", "9600", "19200"});
}  // namespace auxiliary_choices

// Auxiliary Input type.
inline constexpr std::span<const char* const> kAuxiliaryInputTypeChoices = auxiliary_choices::kInputType;
// Auxiliary Output type.
inline constexpr std::span<const char* const> kAuxiliaryOutputTypeChoices = auxiliary_choices::kOutputType;
// I/O port of an auxiliary input or output bound to the local position:
// inputs use the first 12 texts, outputs all 14 ("Tel 1", "Tel 2" are the
// telephone outputs).
inline constexpr std::span<const char* const> kAuxiliaryLocalPortChoices = auxiliary_choices::kPort;
// The I/O ports of a channel or telephone card an auxiliary input or output
// is bound to: "1" to "6" (0 to 5 stored).
inline constexpr int kAuxiliaryCardPorts = 6;
// I/O port of an auxiliary input or output bound to a card: "1" to "6".
inline constexpr std::span<const char* const> kAuxiliaryCardPortChoices =
    std::span(auxiliary_choices::kPort).first(kAuxiliaryCardPorts);
// Recorder (External) manufacturer.
inline constexpr std::span<const char* const> kRecorderManufacturerChoices =
    auxiliary_choices::kRecorderManufacturer;
// Recorder (External) COM port: "COM1" to "COM4".
inline constexpr std::span<const char* const> kRecorderComPortChoices =
    std::span(auxiliary_choices::kComPort).first(4);
// Recorder (Internal) and Recorder Play Last type.
inline constexpr std::span<const char* const> kRecorderTypeChoices = auxiliary_choices::kRecorderType;
// Voter Cell I/O port: "1" to "8".
inline constexpr std::span<const char* const> kVoterPortChoices =
    std::span(auxiliary_choices::kPort).first(8);
// Voter Cell and Voter Control type.
inline constexpr std::span<const char* const> kVoterTypeChoices = auxiliary_choices::kVoterType;
// Serial Output and Serial CAD Interface line settings.
inline constexpr std::span<const char* const> kSerialDataLengthChoices = auxiliary_choices::kDataLength;
inline constexpr std::span<const char* const> kSerialParityChoices = auxiliary_choices::kParity;
inline constexpr std::span<const char* const> kSerialStopBitsChoices = auxiliary_choices::kStopBits;
inline constexpr std::span<const char* const> kSerialComPortChoices = auxiliary_choices::kComPort;
inline constexpr std::span<const char* const> kSerialBaudRateChoices = auxiliary_choices::kBaudRate;

// The function types a translation entry of a Serial CAD Interface may run:
// alert, all mute, auxiliary output, burst tone key, change screen, change
// screen previous, channel frequency, channel mute, channel patch, channel
// patch clear, encoder clear, encoder send, encoder single button, select,
// EIP alert.
inline constexpr auto kSerialCADFunctionTypes =
    std::to_array<uint16_t>({1, 2, 9, 11, 12, 13, 16, 17, 18, 19, 24, 29, 30, 47, 69});

// The command texts of a Recorder (External) key for its manufacturer
// (0 "ATIS", 1 "EXACOM"); empty for any other value.
constexpr std::span<const char* const> RecorderCommandChoices(uint32_t manufacturer) {
    switch (manufacturer) {
        case 0:
            return auxiliary_choices::kRecorderCommandAtis;
        case 1:
            return auxiliary_choices::kRecorderCommandExacom;
        default:
            return {};
    }
}
