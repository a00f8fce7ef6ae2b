#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/core/serial/CSerialPort.h"

// The bytes of a programmed serial string: "{" digits "}" stands for the
// byte of that decimal value (AB{13} is A, B and a carriage return). The
// text is read from its end: within an escape the digits weigh 1, 10 and
// 100 from the right, any other character only moves to the next weight,
// digits past the third are ignored, and a value reaching 256 starts again
// at 0 ({300} is 0, {1234} is 234). A "{" outside an escape is a plain
// character; text before a "}" that no "{" closes is dropped.
std::vector<uint8_t> DecodeSerialEscapes(std::string_view text);

// The serial line settings a key's choices stand for:
// COM port + 1; the rate at the baud index of 300, 1200, 4800, 9600,
// 19200; 7 or 8 data bits; parity none, even or odd; one or two stop bits.
// False for a baud index outside the table (the key then gets no port).
bool SerialLineSettingsOf(uint16_t port, uint16_t baudIndex, uint16_t dataLength, uint16_t parity,
                          uint16_t stopBits, SSerialLineSettings& settings);
