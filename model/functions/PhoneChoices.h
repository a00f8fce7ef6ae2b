#pragma once

#include <cstdint>
#include <span>

// Stored values and choice lists of the telephone function classes, shared by
// the function classes, the editor's pages and the key handlers.

// The texts a keypad digit key may hold, in the order the editor lists them.
inline constexpr const char* const kPhoneDigitTexts[] = {"0", "1", "2", "3", "4", "5",
                                                         "6", "7", "8", "9", "#", "*"};
inline std::span<const char* const> PhoneDigitChoices() {
    return kPhoneDigitTexts;
}

// CCallerIDDisplay display type.
enum : int32_t {
    CALLER_ID_NUMBER_ONLY = 0,
    CALLER_ID_NUMBER_AND_NAME = 1,
};

// CPhoneHoldPickup pickup kind.
enum : int32_t {
    PHONE_PICKUP_LOCAL = 0,
    PHONE_PICKUP_SYSTEM = 1,
};

// Phone book numbers the editor offers (shown to the user one higher, 1 to 10).
inline constexpr int32_t kFirstPhoneBookNumber = 0;
inline constexpr int32_t kLastPhoneBookNumber = 9;

// Ranges the editor enforces for CPhoneBookDial.
inline constexpr int32_t kMinDigitDurationMs = 0;
inline constexpr int32_t kMaxDigitDurationMs = 1000;
inline constexpr int32_t kMinDigitGapMs = 0;
inline constexpr int32_t kMaxDigitGapMs = 1000;
inline constexpr float kMinDialLevelDbm0 = -35.0f;
inline constexpr float kMaxDialLevelDbm0 = 0.0f;

// A comma in a dialing prefix stands for a pause of one second.
inline constexpr char kDialPauseCharacter = ',';
