/*
 * Turns stored keying settings into display texts. KeyingChoiceText handles its own first two
 * entries and passes the rest to DcCurrentText, moved down by one.
 */
#include "model/cards/CardChoices.h"

#include <cstdio>

namespace {
constexpr uint32_t kZeroCurrentCode = 41;
}  // namespace

std::span<const char* const> AniModelChoices(int32_t decoderType) {
    switch (decoderType) {
        case 0:
            return card_choices::kAniModelMdc1200;
        case 1:
            return card_choices::kAniModelGeStar;
        default:
            return card_choices::kAniModelOther;
    }
}

std::string DcCurrentText(uint32_t code) {
    if (code == 0) {
        return "None";
    }
    // The formula below would give "0.0 mA" for this code.
    if (code == kZeroCurrentCode) {
        return "0";
    }
    if (code >= static_cast<uint32_t>(kDcCurrentCodes)) {
        return {};
    }
    char text[16];
    // Converting to double first lets codes below 41 go negative instead of wrapping as unsigned:
    // code 40 gives "-0.5 mA".
    const double milliamps = (static_cast<double>(code) - kZeroCurrentCode) * 0.5;
    std::snprintf(text, sizeof text, "%.1f mA", milliamps);
    return text;
}

std::string KeyingChoiceText(int index) {
    if (index == 0) {
        return "None";
    }
    if (index == 1) {
        return "Tone";
    }
    if (index < 0 || index >= kKeyingChoices) {
        return {};
    }
    // Index 2 becomes code 1, (1 - 41) * 0.5 = -20.0 mA; the last index, 82, becomes code 81, 20.0
    // mA.
    return DcCurrentText(static_cast<uint32_t>(index - 1));
}
