/*
 * Builds the datagrams for queued calls, queue events, site information and call notes, and leaves
 * sending them to the caller. Each takes a buffer of its full size from ServerDatagram::Make and
 * has its fields written at fixed offsets; nothing is kept between calls.
 */
#include "runtime/keys/server/KeyServerMessages.h"

#include "runtime/keys/server/ServerDatagram.h"

namespace KeyServerMessages {

namespace {

using ServerDatagram::PutInt32;
using ServerDatagram::PutText;

constexpr size_t kNameWidth = 24;
constexpr size_t kNumberWidth = 32;

// The two 44-byte requests: a 32-bit value at 8, the number at 12.
std::vector<uint8_t> BuildNumberRequest(int32_t type, int32_t value, std::string_view number) {
    std::vector<uint8_t> bytes = ServerDatagram::Make(type, 44);
    PutInt32(bytes, 8, static_cast<uint32_t>(value));
    PutText(bytes, 12, kNumberWidth, number);
    return bytes;
}

}  // namespace

std::vector<uint8_t> BuildQueuedCall(std::string_view number, std::string_view positionName,
                                     std::string_view operatorName, uint32_t now) {
    std::vector<uint8_t> bytes = ServerDatagram::Make(kTypeQueuedCall, 100);
    std::string digits;
    // The number is cut to 31 characters before the brackets and dashes are removed, so these
    // count toward the limit. "(12)34-5" becomes "12345"; other characters, such as spaces, stay.
    for (const char c : number.substr(0, kNumberWidth - 1)) {
        if (c != '(' && c != ')' && c != '-') {
            digits.push_back(c);
        }
    }
    PutText(bytes, 8, kNumberWidth, digits);
    PutText(bytes, 40, kNameWidth, positionName);
    PutText(bytes, 64, kNumberWidth, operatorName);
    PutInt32(bytes, 96, now);
    return bytes;
}

std::vector<uint8_t> BuildQueueEvent(int32_t a, int32_t b) {
    std::vector<uint8_t> bytes = ServerDatagram::Make(kTypeQueueEvent, 16);
    PutInt32(bytes, 8, static_cast<uint32_t>(a));
    PutInt32(bytes, 12, static_cast<uint32_t>(b));
    return bytes;
}

std::vector<uint8_t> BuildSiteInfoRequest(int32_t group, std::string_view number) {
    return BuildNumberRequest(kTypeSiteInfoRequest, group, number);
}

std::vector<uint8_t> BuildCallNotesRequest(std::string_view number) {
    return BuildNumberRequest(kTypeCallNotesRequest, 0, number);
}

std::vector<uint8_t> BuildCallNotes(const CallNotes& notes) {
    std::vector<uint8_t> bytes = ServerDatagram::Make(kTypeCallNotes, 2144);
    PutText(bytes, 8, kNameWidth, notes.lineName);
    PutText(bytes, 32, kNameWidth, notes.positionName);
    PutText(bytes, 56, kNumberWidth, notes.operatorName);
    PutText(bytes, 88, kCallNotesWidth, notes.notes);
    // The notes run from 88 to 2136, which leaves them 2048 bytes; a larger kCallNotesWidth would
    // let them reach into the call time.
    PutInt32(bytes, 2136, notes.callTime);
    PutInt32(bytes, 2140, notes.sentTime);
    return bytes;
}

}  // namespace KeyServerMessages
