#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "model/cards/CQplInfo.h"
#include "runtime/core/cards/CRtFourLineCard.h"

class CRtQplInfo;
extern template class CRtFourLineCard<CQplInfo, CRtQplInfo>;

// The runtime QPL card: a four-line telephone card with the state of its
// lines, the caller ID texts of each line, its standby state in a redundant
// pair, its inputs and relays and its side tone and line path tests. It has
// no runtime class of its own: it reads as a CQplInfo.
class CRtQplInfo : public CRtFourLineCard<CQplInfo, CRtQplInfo> {
public:
    static constexpr size_t kSetupPacketSize = 127;
    static constexpr uint8_t kSetupOpcode = 156;
    static constexpr size_t kCallerTextSize = 32;

    CRtQplInfo();
    ~CRtQplInfo() override;

    // Runtime operations.
    void ResetStatus() override;
    // The base checks, the side tone tests of test byte 1 (errors 142 to
    // 145) and the line path tests of test bytes 2 and 3.
    void CheckSelfTest(CErrorReportHost* log, uint16_t location, int cardType) override;
    // 1 when the RAM, CPLD or DSP download test of self-test byte 1 failed.
    int HasFault() const override;
    // The line settings (opcode 156, sub-type 0, payload 120) from this
    // position to the destination; 0 (nothing written) when the buffer is
    // shorter than 127 bytes, else 127.
    size_t BuildSetupPacket(std::span<uint8_t> buffer, uint16_t destination) const override;

    // Caller ID of line n (0 to 3; another n changes nothing): the field is
    // emptied and takes at most 31 characters of the text.
    void SetCallerNumber(int n, std::string_view text);
    void SetCallerName(int n, std::string_view text);
    // The buffer is zero-filled and, for n 0 to 3, takes the text cut to
    // its size - 1 characters.
    void GetCallerNumber(int n, std::span<char> buffer) const;
    void GetCallerName(int n, std::span<char> buffer) const;
    // 1 when no line has a state, ringing, conference or patch.
    int AreAllLinesIdle() const;

private:
    using CallerText = std::array<char, kCallerTextSize>;
    void StoreCallerText(std::array<CallerText, 4>& texts, int n, std::string_view text);
    void ReadCallerText(const std::array<CallerText, 4>& texts, int n, std::span<char> buffer) const;

    std::array<CallerText, 4> m_callerNumbers{};
    std::array<CallerText, 4> m_callerNames{};
};
