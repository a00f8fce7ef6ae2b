/*
 * Holds one ALI request from its start until its text is taken. StartAliRequest stores the group
 * and number, AppendAliText gathers the reply in pieces, and TakeAliData hands out text and number
 * together and ends the request. Neither starting nor taking clears the text; only ClearAliText
 * does.
 */
#include "runtime/core/state/CAliRequest.h"

#include <algorithm>
#include <cstring>

#include "platform/TickCount.h"

namespace {

constexpr uint32_t kAliRequestHoldMs = 15000;

}  // namespace

int CAliRequest::StartAliRequest(int trunk, std::string_view number) {
    std::lock_guard guard(m_lock);
    const uint32_t now = GetTickCount32();
    // A pending request blocks a new one for 15000 ms; after that the new one replaces it.
    if (m_nAliPending != 0 && TickDiff(m_dwAliRequestTick, now) < kAliRequestHoldMs) {
        return 0;
    }
    m_nAliPending = 1;
    m_nAliTrunk = trunk;
    m_dwAliRequestTick = now;
    // A number too long to keep is not kept at all: the ALI that comes
    // back must not be shown beside the previous request's number.
    m_aliNumber.fill('\0');
    // At most 35 characters fit, which leaves a closing zero.
    if (number.size() < kAliNumberSize) {
        std::copy(number.begin(), number.end(), m_aliNumber.begin());
    }
    return 1;
}

void CAliRequest::CancelAliRequest() {
    std::lock_guard guard(m_lock);
    m_nAliPending = 0;
}

void CAliRequest::ClearAliText() {
    std::lock_guard guard(m_lock);
    m_aliText.fill('\0');
}

void CAliRequest::AppendAliText(std::string_view text, size_t count) {
    std::lock_guard guard(m_lock);
    const size_t used = std::strlen(m_aliText.data());
    // One byte stays reserved for the closing zero: with 1000 characters held, 23 more fit and the
    // rest is dropped.
    const size_t room = kAliTextSize - 1 - used;
    const size_t n = std::min({count, text.size(), room});
    std::copy_n(text.begin(), n, m_aliText.begin() + static_cast<std::ptrdiff_t>(used));
    m_aliText[used + n] = '\0';
}

int CAliRequest::IsAliPending() const {
    std::lock_guard guard(m_lock);
    return m_nAliPending;
}

int CAliRequest::GetAliRequestGroup() const {
    std::lock_guard guard(m_lock);
    return m_nAliTrunk;
}

int CAliRequest::TakeAliData(char* text, size_t textSize, char* number, size_t numberSize) {
    std::lock_guard guard(m_lock);
    // A refusal leaves the request pending, so the caller can ask again once text has arrived.
    if (m_nAliPending == 0 || m_aliText[0] == '\0' || textSize == 0 || numberSize == 0) {
        return 0;
    }
    m_nAliPending = 0;
    std::memset(text, 0, textSize);
    std::strncpy(text, m_aliText.data(), textSize - 1);
    std::memset(number, 0, numberSize);
    std::strncpy(number, m_aliNumber.data(), numberSize - 1);
    return 1;
}
