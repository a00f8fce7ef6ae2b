/*
 * Lays out one call record in a buffer the caller owns: fixed fields at set offsets, then the
 * optional texts packed one behind the other. The running total serves as write position, as the
 * measure of free room and as the source of the length field, which is therefore written last.
 */
#include "runtime/keys/lines/CallRecord.h"

#include <algorithm>
#include <array>

#include "runtime/keys/server/ServerDatagram.h"

namespace CallRecord {

size_t Build(const Fields& fields, std::span<uint8_t> buffer) {
    using ServerDatagram::PutInt32;
    using ServerDatagram::PutText;
    // The zero fill also supplies the terminators of the appended texts and the length 0 of those
    // left out.
    std::fill(buffer.begin(), buffer.end(), uint8_t{0});
    if (buffer.size() < kHeaderSize) {
        return 0;
    }
    PutInt32(buffer, 0, static_cast<uint32_t>(kType));
    PutText(buffer, kLineName, kNameWidth, fields.lineName);
    PutInt32(buffer, kLineKind, static_cast<uint32_t>(fields.notE911));
    PutText(buffer, kCallingNumber, kNumberWidth, fields.callingNumber);
    PutInt32(buffer, kCallTime, fields.callTime);
    PutInt32(buffer, kRingStart, fields.ringStart);
    PutInt32(buffer, kOnLineTime, fields.onLineTime);
    PutText(buffer, kPositionName, kNameWidth, fields.positionName);
    PutText(buffer, kOperatorName, kTextWidth, fields.operatorName);
    PutInt32(buffer, kCallKind, static_cast<uint32_t>(fields.callKind));
    PutInt32(buffer, kDuration, fields.duration);
    PutInt32(buffer, kHoldLength, fields.holdLength);
    PutText(buffer, kCallerName, kTextWidth, fields.callerName);
    PutText(buffer, kDialed, kNameWidth, fields.dialed);
    PutText(buffer, kTransferNumber, kNameWidth, fields.transferNumber);
    PutInt32(buffer, kTransferTime, fields.transferTime);
    PutInt32(buffer, kBuiltTime, fields.builtTime);
    PutText(buffer, kReleasedBy, kNameWidth, fields.releasedBy);
    PutText(buffer, kSecondAni, kNameWidth, fields.secondAni);
    PutText(buffer, kRecordingName, kRecordingWidth, fields.recordingName);

    // Each text goes in with its zero while it fits; an empty one or one
    // that does not fit takes no room and keeps length 0.
    size_t total = kHeaderSize;
    // The order fixes which length slot belongs to which text: 476, 480 and 484.
    const std::array<const std::string*, 3> parts{&fields.aliText, &fields.tddChars, &fields.tddMessage};
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& text = *parts.at(i);
        const size_t length = text.size() + 1;
        // The total never exceeds the buffer size, so the subtraction cannot wrap. With 2500 bytes
        // 2012 are free: a first text of 2011 characters just fits, one of 2012 is skipped and a
        // shorter one after it may still go in.
        if (text.empty() || length > buffer.size() - total) {
            continue;
        }
        std::copy(text.begin(), text.end(), buffer.begin() + static_cast<std::ptrdiff_t>(total));
        total += length;
        PutInt32(buffer, kPartLengths + 4 * i, static_cast<uint32_t>(length));
    }
    // With texts of 100, 0 and 20 characters the lengths are 101, 0 and 21, and the total is 610.
    PutInt32(buffer, 4, static_cast<uint32_t>(total - ServerDatagram::kHeaderSize));
    return total;
}

}  // namespace CallRecord
