#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>

// The pending ALI request of this position: its trunk group and number,
// and the ALI text the status thread collects for it until the main thread
// takes it. Accessors hold the store's lock for the access itself.
class CAliRequest {
public:
    static constexpr int kAliTextSize = 1024;
    static constexpr int kAliNumberSize = 36;

    int StartAliRequest(int trunk, std::string_view number);
    // Drops the pending request StartAliRequest began, for a request that
    // could not be sent: the next one need not wait out the 15 s.
    void CancelAliRequest();
    void ClearAliText();
    void AppendAliText(std::string_view text, size_t count);
    int IsAliPending() const;
    int TakeAliData(char* text, size_t textSize, char* number, size_t numberSize);
    // The group StartAliRequest last stored (0 before any).
    int GetAliRequestGroup() const;

private:
    mutable std::mutex m_lock;
    std::array<char, kAliTextSize> m_aliText{};
    int m_nAliPending = 0;
    int m_nAliTrunk = 0;
    uint32_t m_dwAliRequestTick = 0;
    std::array<char, kAliNumberSize> m_aliNumber{};
};
