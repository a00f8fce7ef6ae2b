/*
 * Converts stored serial settings into usable values: text with "{ddd}" escapes into raw bytes,
 * and setting indexes into line parameters. The two functions share no state.
 */
#include "runtime/keys/serial/SerialEscapes.h"

#include <algorithm>
#include <array>

#include "runtime/core/serial/CSerialPort.h"

// Reads from the end so that the digits of an escape arrive units first, then turns the result
// round. A '}' with no '{' before it swallows all the text in front of it.
std::vector<uint8_t> DecodeSerialEscapes(std::string_view text) {
    std::vector<uint8_t> reversed;
    reversed.reserve(text.size());
    bool inEscape = false;
    int value = 0;
    int weight = 0;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        const char c = *it;
        if (!inEscape) {
            if (c == '}') {
                inEscape = true;
                value = 0;
                weight = 0;
            } else {
                reversed.push_back(static_cast<uint8_t>(c));
            }
            continue;
        }
        if (c == '{') {
            reversed.push_back(static_cast<uint8_t>(value));
            inEscape = false;
            continue;
        }
        // "{013}" adds 3, then 10, then 0, giving byte 13. Other characters add nothing but use up
        // a place, so "{1x3}" gives 103.
        if (c >= '0' && c <= '9' && weight < 3) {
            static constexpr std::array<int, 3> kWeights{1, 10, 100};
            value += (c - '0') * kWeights[static_cast<size_t>(weight)];
            // A sum past one byte starts again at 0, so "{300}" gives 0.
            if (value >= 256) {
                value = 0;
            }
        }
        ++weight;
    }
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

bool SerialLineSettingsOf(uint16_t port, uint16_t baudIndex, uint16_t dataLength, uint16_t parity,
                          uint16_t stopBits, SSerialLineSettings& settings) {
    static constexpr std::array<int, 5> kRates{300, 1200, 4800, 9600, 19200};
    // On failure the settings are left untouched.
    if (baudIndex >= kRates.size()) {
        return false;
    }
    // Ports are stored from 0, so 0 means COM1.
    settings.com = port + 1;
    settings.baud = kRates[baudIndex];
    settings.dataBits = dataLength == 0 ? 7 : 8;
    settings.parity = parity == 0   ? CSerialPort::kParityNone
                      : parity == 1 ? CSerialPort::kParityEven
                                    : CSerialPort::kParityOdd;
    settings.stopBits = stopBits == 0 ? CSerialPort::kOneStopBit : CSerialPort::kTwoStopBits;
    return true;
}
