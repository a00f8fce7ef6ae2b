#include "model/functions/EncoderFormatFactory.h"

#include "model/functions/CEncoderFormatCustom.h"
#include "model/functions/EncoderFormats.h"

namespace {

constexpr uint16_t kFormatKeyCodes[] = {ENCODER_FORMAT_1PLUS1,     ENCODER_FORMAT_2PLUS2,
                                        ENCODER_FORMAT_56,         ENCODER_FORMAT_DTMF_LIVE,
                                        ENCODER_FORMAT_DTMF_STORE, ENCODER_FORMAT_ROTARY};
constexpr uint16_t kSingleButtonCodes[] = {ENCODER_FORMAT_1PLUS1, ENCODER_FORMAT_2PLUS2,
                                           ENCODER_FORMAT_56,     ENCODER_FORMAT_DTMF_STORE,
                                           ENCODER_FORMAT_ROTARY, ENCODER_FORMAT_CUSTOM};

}  // namespace

std::unique_ptr<CEncoderFormatBase> CreateEncoderFormat(uint16_t formatCode) {
    switch (formatCode) {
        case ENCODER_FORMAT_1PLUS1:
            return std::make_unique<CEncoderFormat1Plus1>();
        case ENCODER_FORMAT_2PLUS2:
            return std::make_unique<CEncoderFormat2Plus2>();
        case ENCODER_FORMAT_56:
            return std::make_unique<CEncoderFormat56>();
        case ENCODER_FORMAT_DTMF_LIVE:
            return std::make_unique<CEncoderFormatDTMFLive>();
        case ENCODER_FORMAT_DTMF_STORE:
            return std::make_unique<CEncoderFormatDTMFStore>();
        case ENCODER_FORMAT_ROTARY:
            return std::make_unique<CEncoderFormatRotary>();
        case ENCODER_FORMAT_CUSTOM:
            return std::make_unique<CEncoderFormatCustom>();
        default:
            return nullptr;
    }
}

std::span<const uint16_t> EncoderFormatKeyFormatCodes() {
    return kFormatKeyCodes;
}

std::span<const uint16_t> EncoderSingleButtonFormatCodes() {
    return kSingleButtonCodes;
}
