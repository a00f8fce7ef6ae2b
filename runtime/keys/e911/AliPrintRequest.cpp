/*
 * Packs a print or fax request into one datagram: fixed fields first, then up to four variable
 * texts placed end to end. A running total tracks the next free byte and at the end gives both the
 * length field and the final size.
 */
#include "runtime/keys/e911/AliPrintRequest.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "runtime/keys/server/ServerDatagram.h"

namespace {

constexpr size_t kFaxOffset = 8;
constexpr size_t kFaxNumberOffset = 12;
constexpr size_t kLineNameOffset = 36;
constexpr size_t kNumberTextOffset = 60;
constexpr size_t kEventTimeOffset = 92;
constexpr size_t kGroupOffset = 120;
constexpr size_t kPositionOffset = 144;
constexpr size_t kOperatorOffset = 168;
constexpr size_t kLengthsOffset = 232;
constexpr size_t kNameWidth = 24;
constexpr size_t kNumberTextWidth = 32;
constexpr size_t kOperatorWidth = 64;

// A part's text ends at its first zero, as it would in its buffer.
std::string_view PartText(const std::string& text) {
    return std::string_view(text.c_str());
}

}  // namespace

std::vector<uint8_t> BuildAliPrintRequest(const SAliPrintRequest& request) {
    using namespace ServerDatagram;
    std::vector<uint8_t> buffer = Make(static_cast<int32_t>(kAliPrintRequestType), kAliPrintRequestMax);
    PutInt32(buffer, kFaxOffset, static_cast<uint32_t>(request.fax));
    // A print request leaves the number field zero, even if the caller filled faxNumber in.
    if (request.fax != 0) {
        PutText(buffer, kFaxNumberOffset, kNameWidth, request.faxNumber);
    }
    PutText(buffer, kLineNameOffset, kNameWidth, request.lineName);
    PutText(buffer, kNumberTextOffset, kNumberTextWidth, request.numberText);
    PutInt32(buffer, kEventTimeOffset, request.eventTime);
    PutText(buffer, kGroupOffset, kNameWidth, request.groupName);
    PutText(buffer, kPositionOffset, kNameWidth, request.positionName);
    PutText(buffer, kOperatorOffset, kOperatorWidth, request.operatorName);

    const std::array<std::string_view, 4> parts = {PartText(request.aliText), PartText(request.tddCharacters),
                                                   PartText(request.tddMessage), PartText(request.message)};
    size_t total = kAliPrintRequestHeader;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        if (part.empty()) {
            continue;
        }
        // The ALI text always goes (cut to what the buffer holds); the
        // others only while the whole stays below the buffer's size.
        size_t length = part.size() + 1;
        // With the header's 248 bytes used, an ALI text of 3000 characters needs 3001 and is cut
        // to 2500 - 1 - 248 = 2251, zero included. The total is then 2499, so later parts no
        // longer fit and keep length 0.
        if (total + length >= kAliPrintRequestMax) {
            if (i != 0) {
                continue;
            }
            length = kAliPrintRequestMax - 1 - total;
        }
        // Only the characters are copied; the closing zero is the untouched byte of the zeroed
        // buffer.
        std::copy_n(part.begin(), length - 1, buffer.begin() + static_cast<std::ptrdiff_t>(total));
        // The slot follows the part's number, so a skipped part does not shift the later lengths.
        PutInt32(buffer, kLengthsOffset + 4 * i, static_cast<uint32_t>(length));
        total += length;
    }
    PutInt32(buffer, 4, static_cast<uint32_t>(total - kHeaderSize));
    buffer.resize(total);
    return buffer;
}
