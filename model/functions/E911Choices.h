#pragma once

#include <cstdint>
#include <span>

// Stored values and choice lists of the E911 function classes, shared by the
// function classes, the editor's pages and the key handlers.

// The group number a new E911 key serves; the pages label 1 to 64 but do not
// enforce it.
inline constexpr int32_t kDefaultE911Group = 1;
inline constexpr int32_t kFirstE911Group = 1;
inline constexpr int32_t kLastE911Group = 64;

// CE911CallQueueDisplay call queue type.
enum : int32_t {
    E911_QUEUE_RINGING = 0,
    E911_QUEUE_ON_HOLD = 1,
    E911_QUEUE_DROPPED = 2,
};

// CE911CallRingBack ring-back type.
enum : int32_t {
    E911_RING_BACK_FROM_ANI_DISPLAY = 0,
    E911_RING_BACK_FROM_CALL_QUEUE = 1,
};

// CE911Utility: the utility programs, by stored index.
inline constexpr const char* const kE911UtilityTexts[] = {"E911 Statistics", "E911 Call Search",
                                                          "E911 Abandoned Calls", "E911 Diagnostics"};
inline std::span<const char* const> E911UtilityChoices() {
    return kE911UtilityTexts;
}

// CE911BargeIn: the line name that names no fixed line (the handler takes the
// line from a phone cell key); the editor puts it at the top of its list.
inline constexpr const char* kE911BargeInPhoneCell = " Phone Cell";

// CE911AliSendFax: the editor refuses an empty fax number with this message.
inline constexpr const char* kE911EnterFaxNumberMessage = "Enter a FAX phone number";
