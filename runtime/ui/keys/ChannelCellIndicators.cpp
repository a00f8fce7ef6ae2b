/*
 * Looks up the text and colours of a channel status code in a constant table. The position in the
 * table is the code less the first code, so rows must stay in code order without gaps. Surplus
 * rows do not compile, but a missing row would silently shift those after it and leave a blank
 * entry at the end.
 */
#include "runtime/ui/keys/ChannelCellIndicators.h"

#include <array>

namespace {

// Indexed by code - 167.
constexpr std::array<SChannelIndicator, kLastChannelIndicator - kFirstChannelIndicator + 1> kIndicators{{
    {"FAIL", 0x40FF00, 0x0000FF},     // 167
    {"T/Over", 0x40FF00, 0x0000FF},   // 168
    {"Offline", 0x40FF00, 0x0000FF},  // 169
    {"Xmit", 0xFFFFFF, 0x0000FF},     // 170
    {"Busy", 0xFFFFFF, 0x0000FF},     // 171
    {"XBusy", 0xFFFFFF, 0x0000C0},    // 172
    {"LBusy", 0xFFFFFF, 0x0000C0},    // 173
    {"Icom", 0xFFFFFF, 0x0000FF},     // 174
    {"Call", 0x00FFFF, 0x000000},     // 175
    {"Monitor", 0x000000, 0xFFFF00},  // 176
    {"Select", 0x000000, 0x00FF00},   // 177
    {"Mute", 0x000000, 0x00FFFF},     // 178
    {"", 0, 0},                       // 179
    {"EIP", 0xFFFFFF, 0x0000FF},      // 180
    {"Ptch %d", 0x000000, 0xFFFF00},  // 181
    {"Conf", 0xFFFFFF, 0x0000FF},     // 182
    {"BsyConf", 0xFFFFFF, 0x0000FF},  // 183
    {"PP", 0xFFFFFF, 0xFF0000},       // 184
    {"Rpt D", 0x000000, 0xFF8080},    // 185
    {"S Rpt", 0x000000, 0xFF8080},    // 186
    {"R2Mute", 0x000000, 0x00FFFF},   // 187
    {"", 0, 0},                       // 188
}};

}  // namespace

const SChannelIndicator* FindChannelIndicator(int code) {
    if (code < kFirstChannelIndicator || code > kLastChannelIndicator) {
        return nullptr;
    }
    // Code 175 gives index 8, the "Call" row. The entry is static, so the pointer stays valid and
    // the caller must not delete it.
    return &kIndicators[static_cast<size_t>(code - kFirstChannelIndicator)];
}
