/*
 * Keeps the runtime state of a card with two logging outputs, select and unselect: an available
 * flag, and for each output its configured and present flags and card table index. ResetStatus
 * derives the outputs from the configured names, and RestoreState can replace them from a packed
 * buffer. SaveState and RestoreState share one 5-byte header layout ahead of the packed card
 * status, so a change to one needs the same change in the other.
 */
#include "runtime/core/cards/CRtAdcInfo.h"

#include <mutex>
#include <string>

#include "platform/CardPacket.h"
#include "runtime/core/cards/CCardTable.h"
#include "runtime/core/cards/RtCardFactory.h"
#include "runtime/core/device/CardConversions.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Bits of byte 0 of the packed header; an available card with both outputs configured and present
// gives 0x1F.
constexpr uint8_t kFlagAvailable = 0x01;
constexpr uint8_t kFlagSelectPresent = 0x02;
constexpr uint8_t kFlagUnselectPresent = 0x04;
constexpr uint8_t kFlagSelectConfigured = 0x08;
constexpr uint8_t kFlagUnselectConfigured = 0x10;

// The comma expression registers the card type while statics are initialised and yields true.
[[maybe_unused]] const bool kAdcTypeRegistered =
    (RegisterRtCardType(kCardTypeAdc, {&CreateRtCardAs<CRtAdcInfo, CAdcInfo>, nullptr}), true);

}  // namespace

void CRtAdcInfo::ResetStatus() {
    // Looked up before the lock is taken: the card table is read only.
    const std::string& selectName = m_strSelectLoggingOutput;
    const std::string& unselectName = m_strUnselectLoggingOutput;
    // The -1 for an empty name is never stored, since resolve returns before it uses the index.
    const int selectIndex = selectName.empty() ? -1 : TheCardTable().IndexOfName(selectName);
    const int unselectIndex = unselectName.empty() ? -1 : TheCardTable().IndexOfName(unselectName);
    {
        Guard guard(m_lock);
        m_nAvailable = 0;
        auto resolve = [](SChannel& channel, const std::string& name, int index) {
            if (name.empty()) {
                // The index is left as it was.
                channel.configured = 0;
                channel.present = 0;
                return;
            }
            channel.index = static_cast<uint16_t>(index);
            channel.configured = 1;
            channel.present = 1;
        };
        resolve(m_select, selectName, selectIndex);
        resolve(m_unselect, unselectName, unselectIndex);
    }
    CRtCardDef::ResetStatus();
}

void CRtAdcInfo::CheckStatusChange(CErrorReportHost* log, uint16_t location, int cardType,
                                   std::span<const uint8_t> packet) {
    // Status byte B is the ninth byte, so a shorter packet skips the base check too.
    if (packet.size() < 9) {
        return;
    }
    UpdateDabClockFault(CardPacket::StatusB(packet), GetFaultByte(2), location, log);
    CRtCardDef::CheckStatusChange(log, location, cardType, packet);
}

// One lock covers both reads, so the answer cannot mix the outputs from before and after a reset.
int CRtAdcInfo::HasBothChannels() const {
    Guard guard(m_lock);
    return m_select.configured == 1 && m_unselect.configured == 1 ? 1 : 0;
}
// After a reset with an empty name this is still the earlier index, so the configured flag decides
// whether it means anything.
uint16_t CRtAdcInfo::GetSelectChannelIndex() const {
    Guard guard(m_lock);
    return m_select.index;
}
uint16_t CRtAdcInfo::GetUnselectChannelIndex() const {
    Guard guard(m_lock);
    return m_unselect.index;
}
bool CRtAdcInfo::IsSelectChannelPresent() const {
    Guard guard(m_lock);
    return m_select.present != 0;
}
bool CRtAdcInfo::IsUnselectChannelPresent() const {
    Guard guard(m_lock);
    return m_unselect.present != 0;
}
void CRtAdcInfo::SetAvailable(int flag) {
    Guard guard(m_lock);
    m_nAvailable = flag;
}
int CRtAdcInfo::IsAvailable() const {
    Guard guard(m_lock);
    return m_nAvailable;
}

size_t CRtAdcInfo::SaveState(std::span<uint8_t> buffer) const {
    // Runs with the card's lock already held by SavePackedState.
    return SavePackedState<5>(buffer, [this](std::span<uint8_t, 5> header) {
        header[0] = PackFlags({{m_nAvailable, kFlagAvailable},
                               {m_select.present, kFlagSelectPresent},
                               {m_unselect.present, kFlagUnselectPresent},
                               {m_select.configured, kFlagSelectConfigured},
                               {m_unselect.configured, kFlagUnselectConfigured}});
        PutWordLowFirst(&header[1], m_select.index);
        PutWordLowFirst(&header[3], m_unselect.index);
    });
}

size_t CRtAdcInfo::RestoreState(std::span<const uint8_t> buffer) {
    // A short buffer returns 0 and changes nothing. Flags come back as 0 or 1, so an available
    // value of 5 is restored as 1.
    return RestorePackedState<5>(buffer, [this](std::span<const uint8_t, 5> header) {
        UnpackFlags(header[0], {{&m_nAvailable, kFlagAvailable},
                                {&m_select.present, kFlagSelectPresent},
                                {&m_unselect.present, kFlagUnselectPresent},
                                {&m_select.configured, kFlagSelectConfigured},
                                {&m_unselect.configured, kFlagUnselectConfigured}});
        m_select.index = GetWordLowFirst(&header[1]);
        m_unselect.index = GetWordLowFirst(&header[3]);
    });
}
