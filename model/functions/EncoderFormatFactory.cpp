/*
 * Creates encoder formats from their numeric codes and lists the codes offered for each kind of
 * key. Creation indexes a table of runtime classes, so the table order must match the format
 * codes.
 */
#include "model/functions/EncoderFormatFactory.h"

#include <iterator>

#include "model/functions/CEncoderFormatCustom.h"
#include "model/functions/EncoderFormats.h"

namespace {

// The class of each tone plan, by format code.
constexpr const CRuntimeClass* kTonePlans[] = {
    RUNTIME_CLASS(CEncoderFormat1Plus1),    RUNTIME_CLASS(CEncoderFormat2Plus2),
    RUNTIME_CLASS(CEncoderFormat56),        RUNTIME_CLASS(CEncoderFormatDTMFLive),
    RUNTIME_CLASS(CEncoderFormatDTMFStore), RUNTIME_CLASS(CEncoderFormatRotary),
    RUNTIME_CLASS(CEncoderFormatCustom)};

// Leaves out the custom format, which is offered for single-button keys instead.
constexpr uint16_t kFormatKeyCodes[] = {ENCODER_FORMAT_1PLUS1,     ENCODER_FORMAT_2PLUS2,
                                        ENCODER_FORMAT_56,         ENCODER_FORMAT_DTMF_LIVE,
                                        ENCODER_FORMAT_DTMF_STORE, ENCODER_FORMAT_ROTARY};
// Leaves out "DTMF Live", so the codes have a hole and a position here is not a format code.
constexpr uint16_t kSingleButtonCodes[] = {ENCODER_FORMAT_1PLUS1, ENCODER_FORMAT_2PLUS2,
                                           ENCODER_FORMAT_56,     ENCODER_FORMAT_DTMF_STORE,
                                           ENCODER_FORMAT_ROTARY, ENCODER_FORMAT_CUSTOM};

}  // namespace

std::unique_ptr<CEncoderFormatBase> CreateEncoderFormat(uint16_t formatCode) {
    // The code is unsigned, so one upper bound is enough: 6 is the last valid index and 7, the
    // plain base's code, gives null.
    if (formatCode >= std::size(kTonePlans)) {
        return nullptr;
    }
    return DowncastOwned<CEncoderFormatBase>(kTonePlans[formatCode]->CreateObject());
}

std::span<const uint16_t> EncoderFormatKeyFormatCodes() {
    return kFormatKeyCodes;
}

std::span<const uint16_t> EncoderSingleButtonFormatCodes() {
    return kSingleButtonCodes;
}
