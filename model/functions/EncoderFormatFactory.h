#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "model/functions/CEncoderFormatBase.h"

// A new format of the tone plan with this format code (EncoderFormatCode 0
// to 6) with its defaults; null for any other code.
std::unique_ptr<CEncoderFormatBase> CreateEncoderFormat(uint16_t formatCode);

// The format codes the editor offers, in its order: for an "Encoder Format"
// key "1+1", "2+2", "5/6", "DTMF Live", "DTMF Store", "Rotary"; for an
// "Encoder Single Button" key "1+1", "2+2", "5/6", "DTMF Store", "Rotary",
// "Custom".
std::span<const uint16_t> EncoderFormatKeyFormatCodes();
std::span<const uint16_t> EncoderSingleButtonFormatCodes();
