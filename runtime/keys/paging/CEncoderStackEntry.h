#pragma once

#include <string>
#include <string_view>

class CCardDef;
class CEncoderPageOwner;

// One page in the encoder call stack: the key whose format builds it, the
// call code, where it stands and what the stack key shows for it. Made by
// the encoder keys, owned by the call stack.
struct CEncoderStackEntry {
    enum Status : int {
        kStacked = 0,
        kAborted = 1,
        kSending = 2,
        kSent = 3,
        kInvalid = 4,
        kTimeout = 5,
    };
    static constexpr size_t kMaxCode = 30;

    CEncoderStackEntry() = default;
    CEncoderStackEntry(CEncoderPageOwner* pageOwner, std::string_view callCode)
        : owner(pageOwner), code(callCode.substr(0, kMaxCode)) {}

    // The text the stack key shows for a status: "Stacked", "Aborted",
    // "SENDING", "Sent", "Invalid", "Timeout"; empty for any other value.
    static const char* StatusText(int status);

    // The key whose format sends the page; null once that key is gone (the
    // page then shows as "?" and is never sent).
    CEncoderPageOwner* owner = nullptr;
    std::string code;  // at most kMaxCode characters
    int status = kInvalid;
    // Channels the page went out on that have not confirmed it yet.
    int pending = 0;
    // The TRC a steered single-button page went out on; null when it went
    // out on the selected channels.
    CCardDef* steered = nullptr;
    // Another queued page follows on the same channels: sent with the
    // stacked talk delay, confirmed by the channel's talk delay report.
    bool stacked = false;
    // Shown in place of the owner's key caption (a page made by a macro
    // step, which has no key); empty when none.
    std::string caption;
};
