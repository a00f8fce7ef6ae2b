#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "model/cards/CQtiInfo.h"
#include "platform/CTime.h"
#include "runtime/core/cards/CRtFourLineCard.h"

class CRtQtiInfo;
extern template class CRtFourLineCard<CQtiInfo, CRtQtiInfo>;

// The runtime QTI card: a four-line telephone trunk card for E911 calls,
// with the state of its lines, the ANI spill, ALI text and call time of
// each line, its standby state in a redundant pair, its inputs and relays,
// its battery, DSP and line path tests and its DSP and battery status bits.
// It has no runtime class of its own: it reads as a CQtiInfo.
class CRtQtiInfo : public CRtFourLineCard<CQtiInfo, CRtQtiInfo> {
public:
    static constexpr size_t kSetupPacketSize = 150;
    static constexpr uint8_t kSetupOpcode = 158;
    static constexpr size_t kAniDataSize = 36;
    static constexpr size_t kAliTextSize = 1024;

    CRtQtiInfo();
    ~CRtQtiInfo() override;

    // Runtime operations.
    void ResetStatus() override;
    // The base checks, the battery and DSP tests of self-test byte 2
    // (errors 162 to 164) and the line path tests of test bytes 2 and 3.
    void CheckSelfTest(CErrorReportHost* log, uint16_t location, int cardType) override;
    // The DSP time-out (status byte A bit 7, error 232) and battery supply
    // bits (status byte B bits 0 and 1, errors 233 and 234), then the base.
    void CheckStatusChange(CErrorReportHost* log, uint16_t location, int cardType,
                           std::span<const uint8_t> packet) override;
    int StatusChanged(std::span<const uint8_t> packet) const override;
    // 0 only when the RAM, CPLD and DSP download tests of self-test byte 1
    // and the DSP 2 download test (self-test byte 2 bit 4) passed.
    int HasFault() const override;
    // The line and ALI settings (opcode 158, sub-type 0, payload 143) from
    // this position to the destination; 0 (nothing written) when the
    // buffer is shorter than 150 bytes, else 150.
    size_t BuildSetupPacket(std::span<uint8_t> buffer, uint16_t destination) const override;

    // ANI spill of line n (0 to 3; another n changes nothing and reads
    // nothing): at most 36 bytes are kept with their count.
    void SetAniData(int n, std::span<const uint8_t> data);
    // Copies min(count, buffer size) bytes and returns that count.
    size_t GetAniData(int n, std::span<uint8_t> buffer) const;
    // ALI text of line n: at most 1023 characters in all.
    void ClearAliText(int n);
    void AppendAliText(int n, std::string_view text);
    // Zero-fills the buffer and copies the text cut to its size - 1.
    void GetAliText(int n, std::span<char> buffer) const;
    // The time the card reported line n's incoming call.
    void StampCallTime(int n);
    CTime GetCallTime(int n) const;

private:
    struct LineData {
        size_t m_nAniCount = 0;
        std::array<uint8_t, kAniDataSize> m_ani{};
        std::array<char, kAliTextSize> m_ali{};
        size_t m_nAliLength = 0;
        CTime m_callTime;
    };
    LineData* Data(int n) { return n >= 0 && n < 4 ? &m_lineData[static_cast<size_t>(n)] : nullptr; }
    const LineData* Data(int n) const {
        return n >= 0 && n < 4 ? &m_lineData[static_cast<size_t>(n)] : nullptr;
    }

    std::array<LineData, 4> m_lineData{};
};
